/*
 * Stands in for the desktop in opener tests: each request is appended to a list for its kind and
 * nothing is opened. A test sets launch_error beforehand if it wants failures, then compares the
 * lists.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/shell/system_launcher.h"

namespace opener_test {

// Records what the service asks of the desktop; fails each launch with `launch_error` if set.
class RecordingLauncher final : public nib::SystemLauncher {
 public:
  std::optional<std::string> launch_default_handler(std::string_view url) override {
    // The request is recorded before the result is returned, so a failed launch is listed too.
    default_handler_urls.emplace_back(url);
    return launch_error;
  }
  std::optional<std::string> open_with_program(std::string_view program,
                                               std::string_view url) override {
    // The views are copied into strings, so the record outlives the caller's text.
    program_launches.push_back({std::string(program), std::string(url)});
    return launch_error;
  }
  void reveal_in_file_manager(const std::filesystem::path& item) override {
    revealed_items.push_back(item);
  }

  struct ProgramLaunch {
    std::string program;
    std::string target;
    bool operator==(const ProgramLaunch&) const = default;
  };

  std::optional<std::string> launch_error;
  std::vector<std::string> default_handler_urls;
  std::vector<ProgramLaunch> program_launches;
  std::vector<std::filesystem::path> revealed_items;
};

}  // namespace opener_test
