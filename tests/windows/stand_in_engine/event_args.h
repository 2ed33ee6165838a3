#pragma once

// The arguments the stand-in engine passes to the program's event handlers, carrying real
// values: navigation results, process failures, keys and certificate errors. Each records what
// the program answers through it.

#include <string>

#include "tests/windows/stand_in_engine/com_base.h"

namespace stand_in {

// Which optional interfaces the stand-in plays a runtime without: the names listed in
// QM_STAND_IN_WITHOUT (comma-separated), e.g. "ICoreWebView2_14".
bool runtime_lacks(const char* interface_name);

struct NavigationCompletedArgsBase : ICoreWebView2NavigationCompletedEventArgs2 {
  NIB_WV2_NAVIGATION_COMPLETED_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_NAVIGATION_COMPLETED_ARGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct ProcessFailedArgsBase : ICoreWebView2ProcessFailedEventArgs2 {
  NIB_WV2_PROCESS_FAILED_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_PROCESS_FAILED_ARGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct KeyArgsBase : ICoreWebView2AcceleratorKeyPressedEventArgs2 {
  NIB_WV2_ACCELERATOR_KEY_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_ACCELERATOR_KEY_ARGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct NavigationStartingArgsBase : ICoreWebView2NavigationStartingEventArgs {
  NIB_WV2_NAVIGATION_STARTING_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct PermissionArgsBase : ICoreWebView2PermissionRequestedEventArgs3 {
  NIB_WV2_PERMISSION_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_PERMISSION_ARGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_PERMISSION_ARGS3_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct DeferralBase : ICoreWebView2Deferral {
  NIB_WV2_DEFERRAL_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct CertificateErrorArgsBase : ICoreWebView2ServerCertificateErrorDetectedEventArgs {
  NIB_WV2_CERTIFICATE_ERROR_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct MessageArgsBase : ICoreWebView2WebMessageReceivedEventArgs {
  NIB_WV2_WEB_MESSAGE_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};

class NavigationCompletedArgs final : public Com<NavigationCompletedArgsBase> {
 public:
  // `status` is a COREWEBVIEW2_WEB_ERROR_STATUS; `http_status` 0 when no answer arrived.
  NavigationCompletedArgs(bool success, int status, int http_status, UINT64 id = 0);
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* success) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override;
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override;
  HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* status) override;

 private:
  bool success_;
  int status_;
  int http_status_;
  UINT64 id_;
};

class ProcessFailedArgs final : public Com<ProcessFailedArgsBase> {
 public:
  ProcessFailedArgs(int kind, int reason);
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override;
  HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* reason) override;

 private:
  int kind_;
  int reason_;
};

class KeyArgs final : public Com<KeyArgsBase> {
 public:
  KeyArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT virtual_key);
  HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) override;
  HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override;
  // The key message's lParam: one press, the key's scan code, Alt held for a system key.
  HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lparam) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE put_IsBrowserAcceleratorKeyEnabled(BOOL enabled) override;
  // "handled", "browser-key-off" or "passed" (the page's key).
  std::string outcome() const;

 private:
  COREWEBVIEW2_KEY_EVENT_KIND kind_;
  UINT key_;
  bool handled_ = false;
  bool browser_key_off_ = false;
  bool browser_key_on_ = false;
};

// A message the top document posted (window.chrome.webview.postMessage), as JSON.
class MessageArgs final : public Com<MessageArgsBase> {
 public:
  MessageArgs(std::wstring source, std::wstring json);
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override;

 private:
  std::wstring source_;
  std::wstring json_;
};

class NavigationStartingArgs final : public Com<NavigationStartingArgsBase> {
 public:
  // `id`: the navigation's; `gesture`: a click of the user's is behind the navigation.
  explicit NavigationStartingArgs(std::wstring uri, UINT64 id = 0, bool gesture = false);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* gesture) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  bool cancelled() const { return cancelled_; }

 private:
  std::wstring uri_;
  UINT64 id_;
  bool gesture_;
  bool cancelled_ = false;
};

// A page's permission request of COREWEBVIEW2_PERMISSION_KIND `kind`; records the answer
// ("permission-answer") when the program sets it.
class PermissionArgs final : public Com<PermissionArgsBase> {
 public:
  PermissionArgs(int kind, std::wstring uri);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* kind) override;
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE state) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE put_SavesInProfile(BOOL saves) override;

 private:
  int kind_;
  std::wstring uri_;
  bool saves_in_profile_ = true;
};

class CertificateErrorArgs final : public Com<CertificateErrorArgsBase> {
 public:
  CertificateErrorArgs(int status, std::wstring uri);
  HRESULT STDMETHODCALLTYPE get_ErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override;
  HRESULT STDMETHODCALLTYPE get_RequestUri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE
  get_Action(COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION* action) override;
  HRESULT STDMETHODCALLTYPE
  put_Action(COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION action) override;
  int action() const { return action_; }

 private:
  int status_;
  std::wstring uri_;
  int action_ = COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION_DEFAULT;
};

}  // namespace stand_in
