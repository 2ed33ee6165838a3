#include "tests/windows/stand_in_engine/event_args.h"

#include <cstring>
#include <utility>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
bool runtime_lacks(const char* interface_name) {
  char list[512] = {};
  const DWORD length = GetEnvironmentVariableA("QM_STAND_IN_WITHOUT", list, sizeof list);
  // Zero means the variable is unset or empty. When the buffer is too small the call returns the
  // size it needs, so a list of 512 characters or more counts as naming nothing.
  if (length == 0 || length >= sizeof list) return false;
  // Commas around both the list and the name make whole names match: with "ICoreWebView2_14"
  // listed, a search for ",ICoreWebView2_1," finds nothing. A space beside a comma would also
  // prevent a match.
  const std::string names = std::string(",") + list + ",";
  return names.find(std::string(",") + interface_name + ",") != std::string::npos;
}

// When the second interface is listed as lacking, its id is withheld and QueryInterface refuses
// it, although the object still has the methods.
NavigationCompletedArgs::NavigationCompletedArgs(bool success, int status, int http_status,
                                                 UINT64 id)
    : Com(runtime_lacks("ICoreWebView2NavigationCompletedEventArgs2")
              ? std::initializer_list<GUID>{ICoreWebView2NavigationCompletedEventArgs::iid}
              : std::initializer_list<GUID>{ICoreWebView2NavigationCompletedEventArgs::iid,
                                            ICoreWebView2NavigationCompletedEventArgs2::iid}),
      success_(success),
      status_(status),
      http_status_(http_status),
      id_(id) {}
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* id) {
  *id = id_;
  return S_OK;
}
HRESULT NavigationCompletedArgs::get_IsSuccess(BOOL* success) {
  *success = success_ ? TRUE : FALSE;
  return S_OK;
}
HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) {
  *status = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(status_);
  return S_OK;
}
HRESULT NavigationCompletedArgs::get_HttpStatusCode(int* status) {
  *status = http_status_;
  return S_OK;
}

ProcessFailedArgs::ProcessFailedArgs(int kind, int reason)
    : Com({ICoreWebView2ProcessFailedEventArgs::iid, ICoreWebView2ProcessFailedEventArgs2::iid}),
      kind_(kind),
      reason_(reason) {}
HRESULT ProcessFailedArgs::get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
  *kind = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(kind_);
  return S_OK;
}
HRESULT ProcessFailedArgs::get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* reason) {
  *reason = static_cast<COREWEBVIEW2_PROCESS_FAILED_REASON>(reason_);
  return S_OK;
}

// Chooses its ids as NavigationCompletedArgs does, so the second key interface can be missing too.
KeyArgs::KeyArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT virtual_key)
    : Com(runtime_lacks("ICoreWebView2AcceleratorKeyPressedEventArgs2")
              ? std::initializer_list<GUID>{ICoreWebView2AcceleratorKeyPressedEventArgs::iid}
              : std::initializer_list<GUID>{ICoreWebView2AcceleratorKeyPressedEventArgs::iid,
                                            ICoreWebView2AcceleratorKeyPressedEventArgs2::iid}),
      kind_(kind),
      key_(virtual_key) {}
HRESULT KeyArgs::get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) {
  *kind = kind_;
  return S_OK;
}
HRESULT KeyArgs::get_VirtualKey(UINT* key) {
  *key = key_;
  return S_OK;
}
HRESULT KeyArgs::get_KeyEventLParam(INT* lparam) {
  // Gives 0 for a key that has no scan code, which leaves bits 16 to 23 clear.
  const UINT scan = MapVirtualKeyW(key_, MAPVK_VK_TO_VSC);
  // Bit 0 is a repeat count of one and bits 16 to 23 hold the scan code. For the A key on a US
  // keyboard, scan code 0x1E, this gives 0x001E0001.
  UINT bits = 1U | ((scan & 0xFFU) << 16U);
  // Bit 29 tells that Alt is down; the A key then gives 0x201E0001.
  if (kind_ == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) bits |= 1U << 29U;
  *lparam = static_cast<INT>(bits);
  return S_OK;
}
HRESULT KeyArgs::put_Handled(BOOL handled) {
  handled_ = handled != FALSE;
  return S_OK;
}
HRESULT KeyArgs::put_IsBrowserAcceleratorKeyEnabled(BOOL enabled) {
  // Two flags are needed to tell a program that never called this from one that did. Both are set
  // on each call, so the last call counts and they are never true together.
  browser_key_off_ = enabled == FALSE;
  browser_key_on_ = enabled != FALSE;
  return S_OK;
}
std::string KeyArgs::outcome() const {
  // Handled outranks the browser key setting, so a program that sets both is reported as
  // "handled".
  if (handled_) return "handled";
  if (browser_key_on_) return "browser-key-on";
  return browser_key_off_ ? "browser-key-off" : "passed";
}

namespace {

// Copies the terminating null as well: "abc" takes 4 characters, 8 bytes on Windows.
LPWSTR engine_copy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

}  // namespace

MessageArgs::MessageArgs(std::wstring source, std::wstring json)
    : Com({ICoreWebView2WebMessageReceivedEventArgs::iid}),
      source_(std::move(source)),
      json_(std::move(json)) {}
HRESULT MessageArgs::get_Source(LPWSTR* source) {
  *source = engine_copy(source_);
  return S_OK;
}
HRESULT MessageArgs::get_WebMessageAsJson(LPWSTR* json) {
  *json = engine_copy(json_);
  return S_OK;
}

NavigationStartingArgs::NavigationStartingArgs(std::wstring uri, UINT64 id, bool gesture)
    : Com({ICoreWebView2NavigationStartingEventArgs::iid}),
      uri_(std::move(uri)),
      id_(id),
      gesture_(gesture) {}
HRESULT NavigationStartingArgs::get_NavigationId(UINT64* id) {
  *id = id_;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_IsUserInitiated(BOOL* gesture) {
  *gesture = gesture_ ? TRUE : FALSE;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_Uri(LPWSTR* uri) {
  const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(*uri, uri_.c_str(), bytes);
  return S_OK;
}
HRESULT NavigationStartingArgs::put_Cancel(BOOL cancel) {
  // The last call counts, so a handler can take its cancellation back with FALSE.
  cancelled_ = cancel != FALSE;
  return S_OK;
}

namespace {

class Deferral final : public Com<DeferralBase> {
 public:
  Deferral() : Com({ICoreWebView2Deferral::iid}) {}
  // Completing just leaves a record; its place among the entries shows whether the permission was
  // answered before or after.
  HRESULT STDMETHODCALLTYPE Complete() override {
    record("deferral-completed");
    return S_OK;
  }
};

}  // namespace

// Admits to all three permission interfaces without asking runtime_lacks.
PermissionArgs::PermissionArgs(int kind, std::wstring uri)
    : Com({ICoreWebView2PermissionRequestedEventArgs::iid,
           ICoreWebView2PermissionRequestedEventArgs2::iid,
           ICoreWebView2PermissionRequestedEventArgs3::iid}),
      kind_(kind),
      uri_(std::move(uri)) {}
HRESULT PermissionArgs::get_Uri(LPWSTR* uri) {
  const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(*uri, uri_.c_str(), bytes);
  return S_OK;
}
HRESULT PermissionArgs::get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* kind) {
  *kind = static_cast<COREWEBVIEW2_PERMISSION_KIND>(kind_);
  return S_OK;
}
HRESULT PermissionArgs::put_State(COREWEBVIEW2_PERMISSION_STATE state) {
  static const char* const kStates[] = {"default", "allow", "deny"};
  // The remainder keeps the index inside the three names. The profile flag is written as it stands
  // now, so put_SavesInProfile has to come before put_State to show in this entry.
  record("permission-answer", "kind=" + std::to_string(kind_) + " state=" + kStates[state % 3] +
                                  " saves-in-profile=" + (saves_in_profile_ ? "1" : "0"));
  return S_OK;
}
// The new object's first reference passes to the caller, so no AddRef is needed.
HRESULT PermissionArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  *deferral = new Deferral();
  return S_OK;
}
HRESULT PermissionArgs::put_SavesInProfile(BOOL saves) {
  // Stays true, as the member starts, unless the program calls this with FALSE.
  saves_in_profile_ = saves != FALSE;
  return S_OK;
}

CertificateErrorArgs::CertificateErrorArgs(int status, std::wstring uri)
    : Com({ICoreWebView2ServerCertificateErrorDetectedEventArgs::iid}),
      status_(status),
      uri_(std::move(uri)) {}
HRESULT CertificateErrorArgs::get_ErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) {
  *status = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(status_);
  return S_OK;
}
HRESULT CertificateErrorArgs::get_RequestUri(LPWSTR* uri) {
  const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(*uri, uri_.c_str(), bytes);
  return S_OK;
}
// Returns the default action until put_Action has replaced it.
HRESULT CertificateErrorArgs::get_Action(COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION* action) {
  *action = static_cast<COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION>(action_);
  return S_OK;
}
HRESULT CertificateErrorArgs::put_Action(COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION action) {
  action_ = action;
  return S_OK;
}

}  // namespace stand_in
