#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

#include "nib/win32/system/utf16.h"
#include "src/run.h"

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
  quillmere::run(argument ? std::optional<std::string_view>(*argument) : std::nullopt);
  return 0;
}
