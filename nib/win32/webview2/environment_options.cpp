/*
 * Holds the settings the engine reads while it creates an environment, and finds the user's
 * interface language for them. The text properties share two helpers: one hands out a fresh copy,
 * the other stores what it is given. The setters replace what the constructor stored, and later
 * getters return the new value.
 */
#include "nib/win32/webview2/environment_options.h"

#include <utility>

#include "nib/win32/webview2/co_task_text.h"

namespace nib::win32 {
namespace {

// The caller owns the copy. A null copy is reported as out of memory, so S_OK always comes with a
// usable pointer.
HRESULT hand_out(const std::wstring& text, LPWSTR* value) {
  if (value == nullptr) {
    return E_POINTER;
  }
  *value = co_task_copy(text);
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A null text is stored as empty, because assigning a null pointer to a std::wstring is undefined.
HRESULT keep(LPCWSTR value, std::wstring& into) {
  into = value != nullptr ? value : L"";
  return S_OK;
}

}  // namespace

EnvironmentOptions::EnvironmentOptions(std::wstring browser_arguments, std::wstring language)
    : browser_arguments_(std::move(browser_arguments)), language_(std::move(language)) {}

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
  return hand_out(browser_arguments_, value);
}
HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  return keep(value, browser_arguments_);
}
HRESULT EnvironmentOptions::get_Language(LPWSTR* value) {
  return hand_out(language_, value);
}
HRESULT EnvironmentOptions::put_Language(LPCWSTR value) {
  return keep(value, language_);
}
HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
  return hand_out(target_version_, value);
}
HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  return keep(value, target_version_);
}
HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) {
  if (value == nullptr) {
    return E_POINTER;
  }
  *value = single_sign_on_;
  return S_OK;
}
HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL value) {
  single_sign_on_ = value;
  return S_OK;
}

std::wstring user_interface_language() {
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0);
  // The returned length counts the terminating null: "en-US" gives 6 and 5 characters are kept. A
  // failure gives 0, and the test also keeps length - 1 from going below zero.
  return length > 1 ? std::wstring(name, static_cast<std::size_t>(length - 1)) : std::wstring();
}

}  // namespace nib::win32
