#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "nib/update/feed_check.h"
#include "nib/win32/update/winhttp_get.h"

namespace nib::win32 {

// A verified installer in the data folder, held open without write or delete sharing so nothing
// can change it before it runs.
struct PreparedUpdate {
  std::string version;
  std::filesystem::path installer;
  HANDLE held = INVALID_HANDLE_VALUE;
};

struct UpdateCheckResult {
  std::string log_line;  // what happened, one line for the program's log
  std::optional<PreparedUpdate> ready;
};

// The name a verified installer of `version` has in the data folder: "update-<version>.msi" for
// a program installed from the .msi (which updates through Windows Installer),
// "update-<version>.exe" for any other.
std::wstring update_file_name(const std::string& version, std::string_view package_kind);

// One update check: reads the feed at the identity's address through WinHTTP, runs the checks
// (update::check_feed) against the state kept in `data_folder` ("update-state", written back with
// the highest serial seen), and for a release that passes downloads its installer into
// `data_folder` under update_file_name (under a partial name until verified), checking its
// size as it comes and its SHA-256 at the end. Any failure leaves no installer behind. Each
// request is bounded by `timeouts`.
UpdateCheckResult check_for_update(const update::UpdateIdentity& self,
                                   const std::filesystem::path& data_folder,
                                   update::CheckStart start, const HttpTimeouts& timeouts = {});

}  // namespace nib::win32
