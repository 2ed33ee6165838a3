/*
 * Looks for a one-time note in the program's data folder, reads it whole, deletes it and has
 * nib::update::restart_address turn its text, the current time and the hosted origin into an
 * optional address. run() asks for it only when the command line gave no link address, so a start
 * with a link leaves the note in place.
 */
#include "src/restart_page.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "nib/update/program_replacement.h"

namespace quillmere {
namespace {

// The data folder's parent, as the backends name it: %LOCALAPPDATA% on Windows, the XDG data
// folder elsewhere.
std::optional<std::filesystem::path> data_root() {
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");  // NOLINT(concurrency-mt-unsafe)
  return local != nullptr && *local != '\0' ? std::optional(std::filesystem::path(local))
                                            : std::nullopt;
#else
  // An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the fallback is
  // /home/u/.local/share.
  const char* data_home = std::getenv("XDG_DATA_HOME");  // NOLINT(concurrency-mt-unsafe)
  if (data_home != nullptr && *data_home != '\0') {
    return std::filesystem::path(data_home);
  }
  const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe)
  return home != nullptr && *home != '\0'
             ? std::optional(std::filesystem::path(home) / ".local" / "share")
             : std::nullopt;
#endif
}

}  // namespace

std::optional<std::string> take_restart_page(std::string_view identifier,
                                             std::string_view hosted_origin) {
  const auto root = data_root();
  if (!root) {
    return std::nullopt;
  }
  const auto path =
      *root / std::string(identifier) / std::string(nib::update::kRestartNoteFileName);
  std::string note;
  {
    // The inner block closes the stream before the removal below, since Windows normally refuses
    // to delete a file that is still open.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      return std::nullopt;
    }
    note.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The error_code overload reports failure without throwing, so a note that cannot be deleted
  // does not stop the start.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);  // read once
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return nib::update::restart_address(note, now, hosted_origin);
}

}  // namespace quillmere
