// The notification-area icon of an app that runs in the background, and its start at login.
#include <windows.h>

#include <string>

#include "nib/win32/system/run_at_login.h"
#include "nib/win32/win32_platform.h"

namespace nib::win32 {

bool Win32Platform::show_tray(const TraySetup& setup, const TrayEvents& events) {
  auto tray = std::make_unique<TrayIcon>(setup, events);
  // The new icon takes the place of tray_ only once it reports itself shown. After a failure it is
  // destroyed on return, and an icon from an earlier call stays.
  if (!tray->shown()) {
    return false;
  }
  tray_ = std::move(tray);
  return true;
}

void Win32Platform::update_tray_menu(const std::vector<TrayItem>& menu) {
  if (tray_) {
    tray_->update_menu(menu);
  }
}

std::optional<std::filesystem::path> Win32Platform::program_path() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::nullopt;
    }
    // A path that does not fit is cut and the buffer's whole size returned, so only a smaller
    // length means a complete path. With 300 characters, the first call returns 260 of 260, the
    // buffer doubles to 520, and the second returns 300.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

std::optional<bool> Win32Platform::login_start_set(std::string_view identifier) const {
  return run_at_login_set(identifier);
}

void Win32Platform::set_login_start(std::string_view identifier, bool on,
                                    std::string_view command) {
  set_run_at_login(identifier, on, command);
}

}  // namespace nib::win32
