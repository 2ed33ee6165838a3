#pragma once

#include <string>

#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// The options a WebView2 environment is created with: additional browser arguments and the
// language; the other two options keep the engine's defaults (no target version, no single
// sign-on). Getters hand out CoTaskMemAlloc copies, which the engine frees.
class EnvironmentOptions final : public ComObject<wv2::ICoreWebView2EnvironmentOptions> {
 public:
  EnvironmentOptions(std::wstring browser_arguments, std::wstring language);

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL value) override;

 private:
  std::wstring browser_arguments_;
  std::wstring language_;
  std::wstring target_version_;
  BOOL single_sign_on_ = FALSE;
};

// The user's default user-interface language as a locale name ("en-US"); empty when the system
// cannot name it.
std::wstring user_interface_language();

}  // namespace nib::win32
