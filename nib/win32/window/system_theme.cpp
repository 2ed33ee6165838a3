/*
 * Turns one per-user registry value into a theme, asking again on each call, so callers notice a
 * later switch.
 */
#include "nib/win32/window/system_theme.h"

#include <windows.h>

#include "nib/win32/system/registry_dword.h"

namespace nib::win32 {

Theme system_theme() {
  const auto light = registry_dword(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme");
  return light == 0U ? Theme::dark : Theme::light;
}

}  // namespace nib::win32
