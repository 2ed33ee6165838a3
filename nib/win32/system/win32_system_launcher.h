#pragma once

#include "nib/shell/system_launcher.h"

namespace nib::win32 {

// Hands addresses to the shell's default handler (ShellExecuteExW "open"), starts a named
// program with the address as its one argument (CreateProcessW, never through a shell) and
// shows files in Explorer (SHOpenFolderAndSelectItems).
class Win32SystemLauncher final : public SystemLauncher {
 public:
  std::optional<std::string> open_with_program(std::string_view program,
                                               std::string_view url) override;
  void reveal_in_file_manager(const std::filesystem::path& item) override;

 private:
  std::optional<std::string> launch_default_handler(std::string_view url) override;
};

}  // namespace nib::win32
