#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quillmere::asset_gen {

// One file of the frontend: its asset key ("/" + path relative to the frontend folder, with
// "/" between folder names) and its bytes.
struct FrontendFile {
  std::string key;
  std::vector<std::uint8_t> bytes;
};

// Every file under the given entries (files or folders, relative to `root`, walked with all
// their subfolders), ordered by key. Throws std::runtime_error naming the path on failure.
std::vector<FrontendFile> read_frontend_files(const std::filesystem::path& root,
                                              std::span<const std::string> entries);

}  // namespace quillmere::asset_gen
