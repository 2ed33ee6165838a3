#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

#include "config/product.h"
#include "config/update_settings.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/update/app_updates.h"
#include "src/hosted_app_url.h"
#include "src/run.h"
#include "version_strings.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  // Only a command line of exactly one argument carries a link; run() decides whether to read it.
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::optional<std::string> argument;
  if (arguments != nullptr && count == 2) {
    argument = nib::win32::to_utf8(arguments[1]);
  }
  if (arguments != nullptr) {
    LocalFree(arguments);
  }
  nib::win32::use_update_settings({quillmere::update_identity(), QM_COMPANY_NAME,
                                   quillmere::product::kName,
                                   std::string(quillmere::kHostedAppUrl)});
  quillmere::run(argument ? std::optional<std::string_view>(*argument) : std::nullopt);
  return 0;
}
