#include "nib/win32/update/update_probe.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "nib/win32/system/module_folder.h"
#include "nib/win32/system/registry_dword.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// Whether a file can be made in `folder`: the installer, run as the user, writes the program
// there. The file is gone again as soon as its handle closes.
bool folder_writable(const std::filesystem::path& folder) {
  if (folder.empty()) {
    return false;
  }
  const auto probe = folder / (L"update-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(file);
  return true;
}

}  // namespace

update::UpdateFacts probe_update_facts(bool feed_configured, std::string_view publisher,
                                       std::string_view product) {
  update::UpdateFacts facts;
  facts.feed_configured = feed_configured;
  if (!feed_configured) {
    return facts;
  }
  const std::wstring key =
      L"Software\\Policies\\" + to_utf16(publisher) + L"\\" + to_utf16(product);
  const std::wstring value = to_utf16(update::kUpdatesPolicyValue);
  facts.user_policy = registry_dword(HKEY_CURRENT_USER, key.c_str(), value.c_str());
  facts.machine_policy = registry_dword(HKEY_LOCAL_MACHINE, key.c_str(), value.c_str());
  // The program of a .msi too: it takes the feed's .msi, which replaces it through Windows
  // Installer as the user (a per-machine install, in a folder the user cannot write, is left to
  // its administrators).
  facts.install_folder_writable = folder_writable(module_folder());
  return facts;
}

}  // namespace nib::win32
