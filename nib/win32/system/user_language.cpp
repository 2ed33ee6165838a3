/*
 * Reads the user's preferred UI languages from Windows and shows the text catalogue chosen from
 * them; a failed query leaves an empty list to choose from.
 */
#include "nib/win32/system/user_language.h"

#include <windows.h>

#include <string>
#include <vector>

#include "nib/text/language_choice.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// The user's UI languages as tags ("de-DE"), most preferred first.
std::vector<std::string> preferred_ui_languages() {
  ULONG count = 0;
  ULONG length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
    return {};
  }
  std::wstring list(length, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &length)) {
    return {};
  }
  std::vector<std::string> languages;
  // Each name ends with a null and an extra null closes the list: for de-DE and en-US the names
  // start at 0 and 6, and the null at 12 ends the loop.
  for (std::size_t at = 0; at < list.size() && list[at] != L'\0';) {
    const std::size_t end = list.find(L'\0', at);
    languages.push_back(to_utf8(std::wstring_view(list).substr(at, end - at)));
    at = end + 1;
  }
  return languages;
}

}  // namespace

void show_user_language() {
  texts::show_catalogue(texts::choose_catalogue(preferred_ui_languages(), texts::catalogues()));
}

}  // namespace nib::win32
