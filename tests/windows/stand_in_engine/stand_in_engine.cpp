// A stand-in for Microsoft's WebView2Loader.dll and the engine behind it, for tests under Wine
// only (never shipped). It exports the loader's functions with their real signatures and
// implements just enough of the environment, controller, web view and settings, with the
// project's own declarations, for quillmere.exe to go through its whole start-up. It records
// every call the program makes to the file QM_STAND_IN_RECORD names, and plays the engine's
// part: it requests the start address through the program's request handler, reports the
// navigation completed, then sends command-channel calls from a local and a remote origin,
// asks for two new windows (an https and a javascript: address) and finally closes the window.
//
// QM_STAND_IN_PLAY=menus plays a page using menus instead (menu_play.h) after the start page;
// QM_STAND_IN_PLAY=popups a page that opens a pop-up, which closes itself (the program's app
// window, made with a deferral and handed to the engine); QM_STAND_IN_PLAY=app-window a sign-in
// pop-up with window features whose page meets a title, a certificate error, a permission
// request and its renderer's end before it closes itself.
// QM_STAND_IN_CLOSE_AFTER_MS sets how long the window stays before the close (300 ms when
// unset). QM_STAND_IN_RUNTIME_VERSION sets the runtime version it reports ("120.0.2210.91" when
// unset; "none": no runtime installed), QM_STAND_IN_VERSION_DELAY_MS how long it takes to tell
// it (0 when unset). QM_STAND_IN_SCENARIO=window plays the window scenario
// (window_parts.h) in place of the start-up above. QM_STAND_IN_CALLS names a UTF-8 file of further
// calls from the local origin, sent after the built-in ones, one a line: the name to record the
// response under, a tab, the command key as it appears in the address ("plugin%3Aimage%7Csize"),
// a tab and the JSON body.

#include <windows.h>
// objbase.h and shlwapi.h need windows.h first.
#include <objbase.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/windows/stand_in_engine/app_window_parts.h"
#include "tests/windows/stand_in_engine/closing_parts.h"
#include "tests/windows/stand_in_engine/com_base.h"
#include "tests/windows/stand_in_engine/dialog_watch.h"
#include "tests/windows/stand_in_engine/event_args.h"
#include "tests/windows/stand_in_engine/menu_play.h"
#include "tests/windows/stand_in_engine/notification_parts.h"
#include "tests/windows/stand_in_engine/page_window.h"
#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/scenarios.h"
#include "tests/windows/stand_in_engine/tray_parts.h"
#include "tests/windows/stand_in_engine/window_parts.h"

namespace stand_in {
namespace {

constexpr const wchar_t* kLocalOrigin = L"http://nib.localhost";
constexpr const wchar_t* kRemoteOrigin = L"http://127.0.0.1:47631";
constexpr const wchar_t* kCallAddress = L"http://nib-ipc.localhost/plugin%3Aapp%7Cversion";

std::wstring environment_text(const wchar_t* name, const wchar_t* fallback) {
  wchar_t value[256] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 256);
  return length == 0 || length >= 256 ? std::wstring(fallback) : std::wstring(value);
}

LPWSTR co_task_copy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

// Work queued on the program's own event loop, as the engine's callbacks arrive there.
std::map<UINT_PTR, std::function<void()>>& timers() {
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}

void CALLBACK run_timer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto found = timers().find(id);
  if (found == timers().end()) return;
  auto work = std::move(found->second);
  timers().erase(found);
  work();
}

void later(UINT milliseconds, std::function<void()> work) {
  timers()[SetTimer(nullptr, 0, milliseconds, run_timer)] = std::move(work);
}

std::string read_stream(IStream* stream) {
  std::string bytes;
  if (stream == nullptr) return bytes;
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  char chunk[4096];
  ULONG read = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) bytes.append(chunk, read);
  return bytes;
}

// Whether the engine's own zoom (Ctrl+wheel) is on, as the settings last said.
bool zoom_control_on = false;

class Settings final : public Com<SettingsBase> {
 public:
  Settings()
      : Com({ICoreWebView2Settings::iid, ICoreWebView2Settings2::iid, ICoreWebView2Settings3::iid,
             ICoreWebView2Settings4::iid, ICoreWebView2Settings5::iid,
             ICoreWebView2Settings6::iid}) {}
#define STAND_IN_RECORDED_SETTING(name)                            \
  HRESULT STDMETHODCALLTYPE name(BOOL value) override {            \
    if (refused(#name)) return E_FAIL;                             \
    record("setting", std::string(#name) + (value ? "=1" : "=0")); \
    return S_OK;                                                   \
  }
  STAND_IN_RECORDED_SETTING(put_IsScriptEnabled)
  STAND_IN_RECORDED_SETTING(put_AreDevToolsEnabled)
  STAND_IN_RECORDED_SETTING(put_IsStatusBarEnabled)
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) override {
    if (refused("put_IsZoomControlEnabled")) return E_FAIL;
    record("setting", std::string("put_IsZoomControlEnabled") + (value ? "=1" : "=0"));
    zoom_control_on = value != FALSE;
    return S_OK;
  }
  STAND_IN_RECORDED_SETTING(put_IsSwipeNavigationEnabled)
  STAND_IN_RECORDED_SETTING(put_AreDefaultScriptDialogsEnabled)
  STAND_IN_RECORDED_SETTING(put_AreDefaultContextMenusEnabled)
  STAND_IN_RECORDED_SETTING(put_AreBrowserAcceleratorKeysEnabled)
  STAND_IN_RECORDED_SETTING(put_IsBuiltInErrorPageEnabled)
#undef STAND_IN_RECORDED_SETTING
};

class Headers final : public Com<HeadersBase> {
 public:
  explicit Headers(std::map<std::wstring, std::wstring> headers)
      : Com({ICoreWebView2HttpRequestHeaders::iid}), headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override {
    *value = nullptr;
    auto found = headers_.find(name);
    if (found == headers_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    *value = co_task_copy(found->second);
    return S_OK;
  }

 private:
  std::map<std::wstring, std::wstring> headers_;
};

class Request final : public Com<RequestBase> {
 public:
  Request(std::wstring uri, std::wstring method, std::map<std::wstring, std::wstring> headers,
          std::string body)
      : Com({ICoreWebView2WebResourceRequest::iid}),
        uri_(std::move(uri)),
        method_(std::move(method)),
        headers_(std::move(headers)),
        body_(std::move(body)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = co_task_copy(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
    *method = co_task_copy(method_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = body_.empty() ? nullptr
                             : SHCreateMemStream(reinterpret_cast<const BYTE*>(body_.data()),
                                                 static_cast<UINT>(body_.size()));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override {
    *headers = new Headers(headers_);
    return S_OK;
  }

 private:
  std::wstring uri_;
  std::wstring method_;
  std::map<std::wstring, std::wstring> headers_;
  std::string body_;
};

class Response final : public Com<ResponseBase> {
 public:
  Response(IStream* content, int status, std::wstring reason, std::wstring headers)
      : Com({ICoreWebView2WebResourceResponse::iid}),
        body_(read_stream(content)),
        status_(status),
        reason_(std::move(reason)),
        headers_(std::move(headers)) {}
  const std::string& body() const { return body_; }
  int status() const { return status_; }
  const std::wstring& reason() const { return reason_; }
  const std::wstring& headers() const { return headers_; }

 private:
  std::string body_;
  int status_;
  std::wstring reason_;
  std::wstring headers_;
};

// Request arguments tell the source kind where the runtime played has ICoreWebView2_22.
std::vector<GUID> requested_args_interfaces() {
  if (runtime_lacks("ICoreWebView2_22")) return {ICoreWebView2WebResourceRequestedEventArgs::iid};
  return {ICoreWebView2WebResourceRequestedEventArgs::iid,
          ICoreWebView2WebResourceRequestedEventArgs2::iid};
}

class RequestedArgs final : public Com<RequestedArgsBase> {
 public:
  RequestedArgs(Request* request, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind)
      : Com(requested_args_interfaces()), request_(request), kind_(kind) {}
  HRESULT STDMETHODCALLTYPE
  get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* kind) override {
    *kind = kind_;
    return S_OK;
  }
  ~RequestedArgs() override {
    request_->Release();
    if (response_ != nullptr) response_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    request_->AddRef();
    *request = request_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
    if (refused("put_Response")) return E_FAIL;
    response->AddRef();
    if (response_ != nullptr) response_->Release();
    response_ = static_cast<Response*>(response);
    return S_OK;
  }
  Response* response() const { return response_; }

 private:
  Request* request_;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind_;
  Response* response_ = nullptr;
};

// Ends a deferred new-window request.
class NewWindowDeferral final : public Com<DeferralBase> {
 public:
  explicit NewWindowDeferral(std::function<void()> done)
      : Com({ICoreWebView2Deferral::iid}), done_(std::move(done)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    if (auto done = std::exchange(done_, nullptr)) done();
    return S_OK;
  }

 private:
  std::function<void()> done_;
};

class Webview;

// A page's request for a new window: its address, whether a click of the user's is behind it
// and whether window.open's features gave a size and place (`sized`). The program may answer at
// once or take a deferral and answer when it completes; a web view it hands over (put_NewWindow) is
// the new window's.
class NewWindowArgs final : public Com<NewWindowArgsBase> {
 public:
  NewWindowArgs(std::wstring uri, bool gesture, WindowFeatures::Asked features = {})
      : Com({ICoreWebView2NewWindowRequestedEventArgs::iid}),
        uri_(std::move(uri)),
        gesture_(gesture),
        features_(features) {}
  ~NewWindowArgs() override;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = co_task_copy(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    handled_ = handled != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* gesture) override {
    *gesture = gesture_ ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* webview) override;
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures** features) override {
    *features = new WindowFeatures(features_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
    deferred_ = true;
    AddRef();
    *deferral = new NewWindowDeferral([this] {
      answered();
      Release();
    });
    return S_OK;
  }
  bool handled() const { return handled_; }
  bool deferred() const { return deferred_; }
  // What the program answered, recorded; called when the handlers return or the deferral ends.
  void answered();
  Webview* opener = nullptr;

 private:
  std::wstring uri_;
  bool gesture_;
  WindowFeatures::Asked features_;
  bool handled_ = false;
  bool deferred_ = false;
  Webview* new_window_ = nullptr;
};

// The web view's interfaces: up to ICoreWebView2_24, or _22 or _14, unless the runtime played
// lacks them.
std::vector<GUID> webview_interfaces() {
  if (runtime_lacks("ICoreWebView2_14")) return {ICoreWebView2::iid};
  std::vector<GUID> ids{ICoreWebView2::iid,    ICoreWebView2_2::iid,  ICoreWebView2_3::iid,
                        ICoreWebView2_4::iid,  ICoreWebView2_5::iid,  ICoreWebView2_6::iid,
                        ICoreWebView2_7::iid,  ICoreWebView2_8::iid,  ICoreWebView2_9::iid,
                        ICoreWebView2_10::iid, ICoreWebView2_11::iid, ICoreWebView2_12::iid,
                        ICoreWebView2_13::iid, ICoreWebView2_14::iid};
  if (runtime_lacks("ICoreWebView2_22")) return ids;
  ids.insert(ids.end(), {ICoreWebView2_15::iid, ICoreWebView2_16::iid, ICoreWebView2_17::iid,
                         ICoreWebView2_18::iid, ICoreWebView2_19::iid, ICoreWebView2_20::iid,
                         ICoreWebView2_21::iid, ICoreWebView2_22::iid});
  if (runtime_lacks("ICoreWebView2_24")) return ids;
  ids.insert(ids.end(), {ICoreWebView2_23::iid, ICoreWebView2_24::iid});
  return ids;
}

// Whether `text` matches a request filter, whose "*" stands for any run of characters.
bool matches_filter(std::wstring_view text, std::wstring_view filter) {
  if (filter.empty()) return text.empty();
  if (filter.front() == L'*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (matches_filter(text.substr(skip), filter.substr(1))) return true;
    }
    return false;
  }
  return !text.empty() && text.front() == filter.front() &&
         matches_filter(text.substr(1), filter.substr(1));
}

class Environment;
class Controller;
// The controller of the newest web view (the one a scenario's keys go to).
Controller* current_controller = nullptr;

class Webview final : public Com<NotifyingWebview> {
 public:
  Webview(Environment* environment, HWND parent)
      : Com(webview_interfaces()), environment_(environment), parent_(parent) {}
  ~Webview() override {
    settings_->Release();
    for (auto* handler : resource_handlers_) handler->Release();
    for (auto* handler : completed_handlers_) handler->Release();
    for (auto* handler : new_window_handlers_) handler->Release();
    for (auto* handler : failed_handlers_) handler->Release();
    for (auto* handler : certificate_handlers_) handler->Release();
    for (auto* handler : frame_handlers_) handler->Release();
    for (auto* handler : permission_handlers_) handler->Release();
    for (auto* handler : starting_handlers_) handler->Release();
    for (auto* handler : message_handlers_) handler->Release();
  }
  HRESULT STDMETHODCALLTYPE
  add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                          EventRegistrationToken* token) override {
    if (refused("add_PermissionRequested")) return E_FAIL;
    handler->AddRef();
    permission_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // The hosted app asks for a permission (COREWEBVIEW2_PERMISSION_KIND `kind`).
  void request_permission(int kind) {
    record("permission-request", "kind=" + std::to_string(kind));
    auto* args = new PermissionArgs(kind, std::wstring(kRemoteOrigin) + L"/notes");
    for (auto* handler : permission_handlers_) handler->Invoke(this, args);
    args->Release();
  }
  HRESULT STDMETHODCALLTYPE
  add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                              EventRegistrationToken* token) override {
    if (refused("add_FrameNavigationStarting")) return E_FAIL;
    handler->AddRef();
    frame_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // A frame of the page is about to load `uri`; records whether the program let it.
  void navigate_frame(const std::wstring& uri) {
    auto* args = new NavigationStartingArgs(uri);
    for (auto* handler : frame_handlers_) handler->Invoke(this, args);
    record("frame-navigation",
           narrow(uri.c_str()) + (args->cancelled() ? " cancelled" : " allowed"));
    args->Release();
  }

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
    settings_->AddRef();
    *settings = settings_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                           EventRegistrationToken* token) override {
    if (refused("add_WebResourceRequested")) return E_FAIL;
    handler->AddRef();
    resource_handlers_.push_back(handler);
    token->value = static_cast<std::int64_t>(resource_handlers_.size());
    record("add_WebResourceRequested");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    if (refused("AddWebResourceRequestedFilter")) return E_FAIL;
    filters_.emplace_back(uri);
    record("filter", narrow(uri) + " context=" + std::to_string(static_cast<int>(context)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
      LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override {
    if (refused("AddWebResourceRequestedFilterWithRequestSourceKinds")) return E_FAIL;
    if (kinds == 0) return E_INVALIDARG;
    // Workers' requests reach only the filters that name their kinds (shared 0x2, service 0x4).
    if ((static_cast<unsigned>(kinds) & 0x6U) == 0x6U) worker_filters_.emplace_back(uri);
    filters_.emplace_back(uri);
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(kinds));
    record("filter", narrow(uri) + " context=" + std::to_string(static_cast<int>(context)) +
                         " kinds=" + text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                         EventRegistrationToken* token) override {
    if (refused("add_NavigationStarting")) return E_FAIL;
    handler->AddRef();
    starting_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // The top document is about to go to `uri`; records whether the program let it, and goes
  // there when it did.
  bool navigate_top(const std::wstring& uri, bool gesture = false) {
    auto* args = new NavigationStartingArgs(uri, ++navigation_id_, gesture);
    for (auto* handler : starting_handlers_) handler->Invoke(this, args);
    const bool cancelled = args->cancelled();
    record("top-navigation", narrow(uri.c_str()) + (cancelled ? " cancelled" : " allowed"));
    args->Release();
    if (!cancelled) source_ = uri;
    return !cancelled;
  }
  // The hosted app's page is the top document from now on.
  void show_hosted_app() { source_ = std::wstring(kRemoteOrigin) + L"/"; }
  // A page of the program's own is the top document from now on.
  void show_local_page() { source_ = std::wstring(kLocalOrigin) + L"/index.html"; }
  HRESULT STDMETHODCALLTYPE
  add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                          EventRegistrationToken* token) override {
    if (refused("add_NavigationCompleted")) return E_FAIL;
    handler->AddRef();
    completed_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                         EventRegistrationToken* token) override {
    if (refused("add_NewWindowRequested")) return E_FAIL;
    handler->AddRef();
    new_window_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    if (refused("AddScriptToExecuteOnDocumentCreated")) return E_FAIL;
    const std::string text = narrow(script);
    record("add-script", text.substr(0, 200));
    // A script that reports the keys the page left alone, as the program's does.
    reports_keys_ = reports_keys_ || text.find("leftAlone") != std::string::npos;
    // A badge script carries its run's token, as the page would hold it.
    if (const std::size_t at = text.find("const token = \""); at != std::string::npos) {
      const std::size_t start = at + std::string("const token = \"").size();
      badge_token_ = text.substr(start, text.find('"', start) - start);
      record("badge-script", text.find("window.chrome.webview") != std::string::npos
                                 ? "posting through chrome.webview"
                                 : "posting elsewhere");
    }
    handler->AddRef();
    later(5, [handler] {
      handler->Invoke(S_OK, L"script-id");
      handler->Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
    record("execute-script", narrow(script));
    if (handler != nullptr && hung_) {
      // A hanging page runs no script until it responds again.
      handler->AddRef();
      held_scripts_.push_back(handler);
    } else if (handler != nullptr) {
      handler->Invoke(S_OK, L"null");
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE
  add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                         EventRegistrationToken* token) override {
    if (refused("add_WebMessageReceived")) return E_FAIL;
    handler->AddRef();
    message_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // The document at `source` calls setAppBadge(count) (count < 0: clearAppBadge()) as the
  // badge script posts it, with the token the script holds.
  void post_badge(const std::wstring& source, int count) {
    const std::wstring json =
        L"{\"token\":\"" + std::wstring(badge_token_.begin(), badge_token_.end()) +
        L"\",\"count\":" + (count < 0 ? std::wstring(L"null") : std::to_wstring(count)) + L"}";
    auto* args = new MessageArgs(source.empty() ? source_ : source, json);
    for (auto* handler : message_handlers_) handler->Invoke(this, args);
    args->Release();
  }
  // The page has a key the program did not keep from it; `kept`: the page prevents its default.
  // Where the program added a script that reports the keys the page left alone, that script
  // posts its message once the page is done with the key, in the form it has there
  // (nib/win32/webview2/keys_after_page.h): for a key with Ctrl, Alt or a function key.
  void page_gets_key(UINT key, const std::string& modifiers, bool kept) {
    record("page-key", std::to_string(key) + (kept ? " kept" : " left alone"));
    const auto held = [&modifiers](const char* name) {
      return modifiers.find(name) != std::string::npos ? L"true" : L"false";
    };
    const bool function_key = key >= VK_F1 && key <= VK_F24;
    if (kept || !reports_keys_ ||
        !(function_key || modifiers.find("ctrl") != std::string::npos ||
          modifiers.find("alt") != std::string::npos)) {
      return;
    }
    const std::wstring json = L"{\"leftAlone\":{\"keyCode\":" + std::to_wstring(key) +
                              L",\"ctrl\":" + held("ctrl") + L",\"shift\":" + held("shift") +
                              L",\"alt\":" + held("alt") + L",\"meta\":false}}";
    AddRef();
    later(5, [this, json] {
      auto* args = new MessageArgs(source_, json);
      for (auto* handler : message_handlers_) handler->Invoke(this, args);
      args->Release();
      Release();
    });
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                              EventRegistrationToken* token) override {
    if (refused("add_ProcessFailed")) return E_FAIL;
    handler->AddRef();
    failed_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    if (closed_) {
      // Its browser process is gone: the web view answers nothing any more.
      *uri = nullptr;
      record("refused", "get_Source");
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    *uri = co_task_copy(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reload() override {
    record("reload");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override {
    record("stop");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override {
    if (refused("NavigateToString")) return E_FAIL;
    // The engine's documented limit: no page larger than 2 MB (2 * 1024 * 1024 bytes), counted
    // here as the string is passed.
    const std::size_t bytes = std::wcslen(html) * sizeof(wchar_t);
    if (bytes > 2 * 1024 * 1024) {
      record("refused", "NavigateToString of " + std::to_string(bytes) + " bytes");
      return E_INVALIDARG;
    }
    const std::string text = narrow(html);
    record("navigate-to-string", text.substr(0, 200));
    record("navigate-to-string-bytes", std::to_string(bytes));
    // The error page's heading, for the tests to tell which failure it shows.
    const std::size_t heading = text.find("<h1>");
    if (heading != std::string::npos) {
      record("page-heading", text.substr(heading + 4, text.find("</h1>") - heading - 4));
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  CallDevToolsProtocolMethod(LPCWSTR method, LPCWSTR parameters,
                             ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override {
    record("protocol-method", narrow(method) + " " + narrow(parameters));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_ServerCertificateErrorDetected(
      ICoreWebView2ServerCertificateErrorDetectedEventHandler* handler,
      EventRegistrationToken* token) override {
    if (refused("add_ServerCertificateErrorDetected")) return E_FAIL;
    handler->AddRef();
    certificate_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }

  // A process of the web view ends, as the engine reports it (COREWEBVIEW2_PROCESS_FAILED_KIND
  // and _REASON values).
  void fail_process(int kind = 1, int reason = 3) {
    record("process-failed", "kind=" + std::to_string(kind));
    if (kind == 2) hung_ = true;
    if (kind == 0) closed_ = true;  // the web view is closed before its handlers hear of it
    auto* args = new ProcessFailedArgs(kind, reason);
    AddRef();
    // A copy without references of its own, as the engine calls its handlers: one that takes
    // itself off (or closes the web view) while it runs must keep itself alive. A handler taken
    // off by an earlier one (or let go when that one closed the web view) is not called.
    const auto handlers = failed_handlers_;
    for (auto* handler : handlers) {
      if (std::find(failed_handlers_.begin(), failed_handlers_.end(), handler) !=
          failed_handlers_.end()) {
        handler->Invoke(this, args);
      }
    }
    args->Release();
    Release();
  }

  // The hanging page responds again: scripts asked for meanwhile run.
  void respond() {
    hung_ = false;
    for (auto* handler : std::exchange(held_scripts_, {})) {
      handler->Invoke(S_OK, L"null");
      handler->Release();
    }
  }

  // Its controller closed: the engine lets go of every handler still registered, after
  // recording which events still had one.
  void close() {
    closed_ = true;
    std::string holding;
    const auto let_go = [&holding](const char* event, auto& handlers) {
      if (handlers.empty()) return;
      holding += (holding.empty() ? "" : ",") + std::string(event);
      for (auto* handler : std::exchange(handlers, {})) handler->Release();
    };
    let_go("WebResourceRequested", resource_handlers_);
    let_go("NavigationCompleted", completed_handlers_);
    let_go("NewWindowRequested", new_window_handlers_);
    let_go("ProcessFailed", failed_handlers_);
    let_go("ServerCertificateErrorDetected", certificate_handlers_);
    record("closed-holding", holding);
  }

#define STAND_IN_REMOVAL(event, handlers)                                     \
  HRESULT STDMETHODCALLTYPE remove_##event(EventRegistrationToken) override { \
    record("removed", #event);                                                \
    for (auto* handler : std::exchange(handlers, {})) handler->Release();     \
    return S_OK;                                                              \
  }
  STAND_IN_REMOVAL(WebResourceRequested, resource_handlers_)
  STAND_IN_REMOVAL(NavigationCompleted, completed_handlers_)
  STAND_IN_REMOVAL(NewWindowRequested, new_window_handlers_)
  STAND_IN_REMOVAL(ProcessFailed, failed_handlers_)
  STAND_IN_REMOVAL(ServerCertificateErrorDetected, certificate_handlers_)
#undef STAND_IN_REMOVAL

  // The server's certificate for `uri` is not valid; records what the program decided.
  void certificate_error(int status, const std::wstring& uri) {
    auto* args = new CertificateErrorArgs(status, uri);
    for (auto* handler : certificate_handlers_) handler->Invoke(this, args);
    static const char* const kActions[] = {"always-allow", "cancel", "default"};
    record("certificate-error",
           "status=" + std::to_string(status) + " action=" + kActions[args->action() % 3]);
    args->Release();
  }

  // Asks the program's request handlers, as the engine would for a request the filters match.
  // `kind` is the requester's COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS (a document unless
  // said otherwise); a worker's request reaches only filters added with its kind.
  Response* request(const std::wstring& uri, const std::wstring& method,
                    std::map<std::wstring, std::wstring> headers, std::string body,
                    RequestedArgs** keep,
                    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind =
                        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) {
    const bool worker = kind != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
    bool matched = false;
    for (const std::wstring& filter : worker ? worker_filters_ : filters_) {
      matched = matched || matches_filter(uri, filter);
    }
    if (!matched) return nullptr;
    auto* args =
        new RequestedArgs(new Request(uri, method, std::move(headers), std::move(body)), kind);
    for (auto* handler : resource_handlers_) handler->Invoke(this, args);
    *keep = args;
    return args->response();
  }

  void complete_navigation() {
    complete_navigation(true, 0, 200);
  }

  // A navigation ends: its success, COREWEBVIEW2_WEB_ERROR_STATUS and HTTP status.
  void complete_navigation(bool success, int status, int http_status) {
    complete_navigation(success, status, http_status, navigation_id_);
  }
  // ... of the navigation `id`.
  void complete_navigation(bool success, int status, int http_status, UINT64 id) {
    record("navigation-completed", success ? std::string()
                                           : "failed status=" + std::to_string(status) +
                                                 " http=" + std::to_string(http_status));
    auto* args = new NavigationCompletedArgs(success, status, http_status, id);
    for (auto* handler : completed_handlers_) handler->Invoke(this, args);
    args->Release();
  }

  // The page's leave-page handler let a navigation away start; returns its id.
  UINT64 start_leaving(const std::wstring& uri) {
    auto* args = new NavigationStartingArgs(uri, ++navigation_id_);
    for (auto* handler : starting_handlers_) handler->Invoke(this, args);
    args->Release();
    return navigation_id_;
  }
  // A load starts and is still under way (its completion left to what comes next).
  void start_load_under_way() {
    navigate_top(std::wstring(kRemoteOrigin) + L"/slow");
    show_hosted_app();
    load_under_way_ = navigation_id_;
  }
  UINT64 take_load_under_way() {
    return std::exchange(load_under_way_, 0);
  }

  // `sized`: window.open's features asked for a size (500 x 600) and a place (100, 80).
  void ask_for_window(const std::wstring& uri, bool gesture, bool sized) {
    ask_for_window(uri, gesture,
                   sized ? WindowFeatures::Asked{.has_position = true,
                                                 .left = 100,
                                                 .top = 80,
                                                 .has_size = true,
                                                 .width = 500,
                                                 .height = 600}
                         : WindowFeatures::Asked{});
  }
  void ask_for_window(const std::wstring& uri, bool gesture = true,
                      WindowFeatures::Asked features = {}) {
    auto* args = new NewWindowArgs(uri, gesture, features);
    args->opener = this;
    for (auto* handler : new_window_handlers_) handler->Invoke(this, args);
    if (args->deferred()) {
      record("new-window", narrow(uri.c_str()) + " deferred");
    } else {
      args->answered();
    }
    args->Release();
  }

  Environment* environment() const {
    return environment_;
  }

  HWND parent() const {
    return parent_;
  }

 private:
  Environment* environment_;
  HWND parent_;
  Settings* settings_ = new Settings();
  bool hung_ = false;    // the page's renderer hangs
  bool closed_ = false;  // its browser process ended or its controller closed
  std::vector<ICoreWebView2ExecuteScriptCompletedHandler*> held_scripts_;
  std::vector<std::wstring> filters_;
  std::vector<std::wstring> worker_filters_;
  std::wstring source_;        // the top document's address
  UINT64 navigation_id_ = 0;   // of the last navigation started
  UINT64 load_under_way_ = 0;  // a load started and not completed, or 0
  std::vector<ICoreWebView2NavigationStartingEventHandler*> starting_handlers_;
  std::vector<ICoreWebView2WebResourceRequestedEventHandler*> resource_handlers_;
  std::vector<ICoreWebView2NavigationCompletedEventHandler*> completed_handlers_;
  std::vector<ICoreWebView2NewWindowRequestedEventHandler*> new_window_handlers_;
  std::vector<ICoreWebView2ProcessFailedEventHandler*> failed_handlers_;
  std::vector<ICoreWebView2ServerCertificateErrorDetectedEventHandler*> certificate_handlers_;
  std::vector<ICoreWebView2NavigationStartingEventHandler*> frame_handlers_;
  std::vector<ICoreWebView2PermissionRequestedEventHandler*> permission_handlers_;
  std::vector<ICoreWebView2WebMessageReceivedEventHandler*> message_handlers_;
  std::string badge_token_;
  bool reports_keys_ = false;
};

NewWindowArgs::~NewWindowArgs() {
  if (new_window_ != nullptr) new_window_->Release();
}

HRESULT NewWindowArgs::put_NewWindow(ICoreWebView2* webview) {
  auto* target = static_cast<Webview*>(webview);
  target->AddRef();
  if (new_window_ != nullptr) new_window_->Release();
  new_window_ = target;
  record("put_NewWindow",
         std::string("same-environment=") +
             (opener != nullptr && target->environment() == opener->environment() ? "1" : "0"));
  return S_OK;
}

void close_later(Webview* webview);

// QM_STAND_IN_PLAY=app-window: the hosted app opens a sign-in pop-up with window features, whose
// page then meets what a page may: it names itself, a certificate is refused, it asks for a
// permission, its renderer ends; then it closes itself, and the main window closes.
bool app_window_play_wanted() {
  return environment_text(L"QM_STAND_IN_PLAY", L"") == L"app-window";
}

void play_in_app_window(Webview* page, Webview* opener) {
  later(100, [page, opener] {
    const HWND window = page->parent();
    RECT client{};
    GetClientRect(window, &client);
    RECT frame{};
    GetWindowRect(window, &frame);
    record("app-window-shown",
           std::string(IsWindowVisible(window) != FALSE ? "visible" : "hidden") +
               " client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
               " at=" + std::to_string(frame.left) + "," + std::to_string(frame.top));
    page->page_titled(L"Sign in to Example", window);
    page->certificate_error(2, L"https://expired.example/");
    page->request_permission(4);
    later(8000, [page, opener] {
      page->fail_process(1, 3);
      later(500, [page, opener] {
        page->request_window_close();
        page->Release();
        later(500, [opener] { close_later(opener); });
      });
    });
  });
}

void NewWindowArgs::answered() {
  record("new-window", narrow(uri_.c_str()) + (handled_ ? " handled" : " not handled") +
                           (new_window_ != nullptr ? " new-window" : ""));
  if (new_window_ == nullptr) return;
  if (app_window_play_wanted() && opener != nullptr) {
    new_window_->AddRef();
    play_in_app_window(new_window_, opener);
    return;
  }
  // The new window's page closes itself a moment later.
  Webview* page = new_window_;
  page->AddRef();
  later(30, [page] {
    page->request_window_close();
    page->Release();
  });
}

struct MoveFocusArgsBase : ICoreWebView2MoveFocusRequestedEventArgs {
  NIB_WV2_MOVE_FOCUS_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};

// The user tabbing out of the page: Tab (reason 1) or Shift+Tab (2).
class MoveFocusArgs final : public Com<MoveFocusArgsBase> {
 public:
  explicit MoveFocusArgs(int reason)
      : Com({ICoreWebView2MoveFocusRequestedEventArgs::iid}), reason_(reason) {}
  HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_MOVE_FOCUS_REASON* reason) override {
    *reason = static_cast<COREWEBVIEW2_MOVE_FOCUS_REASON>(reason_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    handled_ = handled != FALSE;
    return S_OK;
  }
  bool handled() const { return handled_; }

 private:
  int reason_;
  bool handled_ = false;
};

class Controller final : public Com<WindowController> {
 public:
  explicit Controller(Webview* webview)
      : Com({ICoreWebView2Controller::iid, ICoreWebView2Controller2::iid,
             ICoreWebView2Controller3::iid, ICoreWebView2Controller4::iid}),
        webview_(webview) {}
  ~Controller() override {
    webview_->Release();
    for (auto* handler : key_handlers_) handler->Release();
    for (auto* handler : focus_handlers_) handler->Release();
    for (auto* handler : zoom_handlers_) handler->Release();
  }
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(
      ICoreWebView2ZoomFactorChangedEventHandler* handler, EventRegistrationToken* token) override {
    if (refused("add_ZoomFactorChanged")) return E_FAIL;
    handler->AddRef();
    zoom_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // The user zooms with Ctrl and the wheel, where the zoom control is on: the engine's own zoom,
  // to `percent`, recorded as "wheel-zoom <factor>" (or "wheel-zoom off").
  void wheel_zoom(int percent) {
    if (!zoom_control_on) {
      record("wheel-zoom", "off");
      return;
    }
    zoom_ = percent / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", zoom_);
    record("wheel-zoom", text);
    for (auto* handler : zoom_handlers_) handler->Invoke(this, nullptr);
  }

  HRESULT STDMETHODCALLTYPE
  add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* handler,
                         EventRegistrationToken* token) override {
    if (refused("add_MoveFocusRequested")) return E_FAIL;
    handler->AddRef();
    focus_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  // The user tabs past the page's last element (1) or before its first (2); recorded as
  // "tab-out <reason> handled" when the program took the focus, else "tab-out <reason> passed".
  void tab_out(int reason) {
    auto* args = new MoveFocusArgs(reason);
    for (auto* handler : focus_handlers_) handler->Invoke(this, args);
    record("tab-out", std::to_string(reason) + (args->handled() ? " handled" : " passed"));
    args->Release();
  }
  HRESULT STDMETHODCALLTYPE
  add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                            EventRegistrationToken* token) override {
    if (refused("add_AcceleratorKeyPressed")) return E_FAIL;
    handler->AddRef();
    key_handlers_.push_back(handler);
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* window) override {
    *window = webview_->parent();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* factor) override {
    *factor = zoom_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double factor) override {
    zoom_ = factor;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", factor);
    record("zoom", text);
    for (auto* handler : zoom_handlers_) handler->Invoke(this, nullptr);
    return S_OK;
  }
  // A key pressed while the page has focus; `modifiers` are the keys held with it ("ctrl",
  // "shift", "alt"), set in the thread's keyboard state as the program reads them. A key the
  // program does not keep from the page reaches the page, which prevents its default when
  // `page_keeps`.
  void press_key(UINT virtual_key, const std::string& modifiers, bool page_keeps) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const auto hold = [&keys, &modifiers](const char* name, int key) {
      keys[key] = modifiers.find(name) != std::string::npos ? 0x80 : 0;
    };
    hold("ctrl", VK_CONTROL);
    hold("shift", VK_SHIFT);
    hold("alt", VK_MENU);
    SetKeyboardState(keys);
    auto* args = new KeyArgs(modifiers.find("alt") != std::string::npos
                                 ? COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN
                                 : COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN,
                             virtual_key);
    for (auto* handler : key_handlers_) handler->Invoke(this, args);
    record("key", (modifiers.empty() ? std::string() : modifiers + "+") +
                      std::to_string(virtual_key) + " " + args->outcome());
    if (args->outcome() != "handled") {
      webview_->page_gets_key(virtual_key, modifiers, page_keeps);
    }
    args->Release();
    keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override {
    webview_->AddRef();
    *webview = webview_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    record("bounds", std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
                         std::to_string(bounds.right) + "," + std::to_string(bounds.bottom));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    record("visible", visible ? "1" : "0");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override {
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", color.R, color.G, color.B, color.A);
    record("background", text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    record("controller-closed");
    webview_->close();
    close_page_window(std::exchange(page_window_, nullptr));
    return S_OK;
  }
  Webview* webview() const { return webview_; }
  void show_page_in(HWND page_window) { page_window_ = page_window; }

 private:
  Webview* webview_;
  HWND page_window_ = nullptr;  // in the page process
  double zoom_ = 1.0;
  std::vector<ICoreWebView2AcceleratorKeyPressedEventHandler*> key_handlers_;
  std::vector<ICoreWebView2MoveFocusRequestedEventHandler*> focus_handlers_;
  std::vector<ICoreWebView2ZoomFactorChangedEventHandler*> zoom_handlers_;
};

// The height (LOGFONT lfHeight) of the font of the update bar's first button in `parent`, and
// of the system's message font at 96 DPI: "bar-font <height> message-font-96 <height>".
void record_bar_font(HWND parent) {
  HWND bar = FindWindowExW(parent, nullptr, L"nib-update-bar", nullptr);
  HWND button = bar != nullptr ? FindWindowExW(bar, nullptr, L"BUTTON", nullptr) : nullptr;
  HFONT handle =
      button != nullptr ? reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTW font{};
  if (handle == nullptr || GetObjectW(handle, sizeof font, &font) == 0) {
    record("bar-font", "none");
    return;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 96);
  record("bar-font", std::to_string(font.lfHeight) + " message-font-96 " +
                         std::to_string(metrics.lfMessageFont.lfHeight));
}

// Runs `then` once `parent` shows a window of class `name` among its children (checked every
// 100 ms, for a minute at most).
void when_child_shows(HWND parent, const wchar_t* name, int tries, std::function<void()> then) {
  HWND child = FindWindowExW(parent, nullptr, name, nullptr);
  if ((child != nullptr && IsWindowVisible(child) != FALSE) || tries <= 0) {
    then();
    return;
  }
  later(100, [parent, name, tries, then = std::move(then)]() mutable {
    when_child_shows(parent, name, tries - 1, std::move(then));
  });
}

class Environment final : public Com<EnvironmentBase> {
 public:
  Environment() : Com({ICoreWebView2Environment::iid}) {}
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    RECT client{};
    GetClientRect(parent, &client);
    record("create-controller",
           "client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    record("controller-environment", std::to_string(number_));
    handler->AddRef();
    later(5, [this, parent, handler] {
      auto* controller = new Controller(new Webview(this, parent));
      current_controller = controller;
      controller->show_page_in(make_page_window(parent));
      handler->Invoke(S_OK, controller);
      handler->Release();
      controller->Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override {
    *response = new Response(content, status, reason != nullptr ? reason : L"",
                             headers != nullptr ? headers : L"");
    return S_OK;
  }

 private:
  // Which environment of the run this is: 1 for the first.
  int number_ = ++environments_made;
  static inline int environments_made = 0;
};

void record_response(const char* what, Response* response) {
  if (response == nullptr) {
    record(what, "no response");
    return;
  }
  record(what, std::to_string(response->status()) + " " + narrow(response->reason().c_str()) +
                   "\n" + narrow(response->headers().c_str()) + "\n\n" + response->body());
}

// The page as a scripted play drives it: command calls from the local origin.
Page page_of(Webview* webview) {
  Page page;
  page.window = webview->parent();
  page.call = [webview](std::string_view command, std::string_view body) {
    std::wstring address = L"http://nib-ipc.localhost/";
    for (const char c : command) {
      address += c == ':'   ? std::wstring(L"%3A")
                 : c == '|' ? std::wstring(L"%7C")
                            : std::wstring(1, static_cast<wchar_t>(c));
    }
    RequestedArgs* args = nullptr;
    Response* response =
        webview->request(address, L"POST", {{L"Origin", kLocalOrigin}}, std::string(body), &args);
    std::string reply =
        response == nullptr ? "failed no response"
        : response->status() == 200
            ? "ok " + response->body()
            : "failed " + std::to_string(response->status()) + " " + response->body();
    if (args != nullptr) args->Release();
    return reply;
  };
  page.press_in_page = [](UINT virtual_key, const std::string& modifiers) {
    if (current_controller != nullptr) current_controller->press_key(virtual_key, modifiers, false);
  };
  page.later = [](unsigned milliseconds, std::function<void()> work) {
    later(milliseconds, std::move(work));
  };
  return page;
}

void close_later(Webview* webview) {
  const std::wstring linger = environment_text(L"QM_STAND_IN_CLOSE_AFTER_MS", L"300");
  later(static_cast<UINT>(std::wcstoul(linger.c_str(), nullptr, 10)), [webview] {
    record("close-sent");
    PostMessageW(webview->parent(), WM_CLOSE, 0, 0);
    webview->Release();
  });
}

// Plays the scenario's steps from `next` on, one every 30 ms, then closes the window.
void play_steps(Webview* webview, std::vector<Step> steps, std::size_t next) {
  if (next == steps.size()) {
    close_later(webview);
    return;
  }
  const UINT pause = next > 0 && steps[next - 1].verb == "wait" && !steps[next - 1].values.empty()
                         ? static_cast<UINT>(steps[next - 1].values[0])
                         : 30;
  later(pause, [webview, steps = std::move(steps), next]() mutable {
    const Step& step = steps[next];
    const auto value = [&step](std::size_t i, int fallback) {
      return i < step.values.size() ? step.values[i] : fallback;
    };
    record("step", step.verb);
    // Events come from the newest web view (another after a browser-process end).
    Webview* newest = current_controller != nullptr ? current_controller->webview() : webview;
    if (step.verb == "navigation-failed") {
      webview->complete_navigation(false, value(0, 0), value(1, 0));
    } else if (step.verb == "navigation-completed") {
      webview->complete_navigation();
    } else if (step.verb == "certificate-error") {
      webview->certificate_error(value(0, 2), L"https://expired.example/");
    } else if (step.verb == "process-failed") {
      newest->fail_process(value(0, 1), value(1, 3));
    } else if (step.verb == "page-responds") {
      newest->respond();
    } else if (step.verb == "minimise" || step.verb == "restore") {
      ShowWindow(webview->parent(), step.verb == "minimise" ? SW_MINIMIZE : SW_RESTORE);
    } else if (step.verb == "permission") {
      webview->request_permission(value(0, 4));
    } else if (step.verb == "notification") {
      webview->make_notification(kRemoteOrigin, L"New message", L"Ada: lunch at noon?");
    } else if (step.verb == "notification-close") {
      webview->close_last_notification();
    } else if (step.verb == "balloon-click") {
      click_balloon(static_cast<unsigned>(value(0, 1)), webview->parent());
    } else if (step.verb == "tray-probe") {
      probe_tray_icon();
    } else if (step.verb == "tray-drop") {
      drop_tray_icon();
    } else if (step.verb == "taskbar-created") {
      announce_taskbar();
    } else if (step.verb == "tray-click") {
      click_tray_icon();
    } else if (step.verb == "tray-menu") {
      choose_in_tray_menu(
          value(0, 1), [](unsigned ms, std::function<void()> work) { later(ms, std::move(work)); });
    } else if (step.verb == "run-values") {
      record_run_values();
    } else if (step.verb == "window-shown") {
      record("window-shown", IsWindowVisible(webview->parent()) != FALSE ? "yes" : "no");
    } else if (step.verb == "balloon-timeout") {
      time_out_balloon(static_cast<unsigned>(value(0, 1)));
    } else if (step.verb == "frame-navigation") {
      // 0: a private-origin page, 1: the command channel, 2: a remote page, 3: another scheme.
      static const wchar_t* const kFrames[] = {L"http://nib.localhost/index.html", kCallAddress,
                                               L"https://example.com/embedded",
                                               L"ms-settings:privacy"};
      webview->navigate_frame(kFrames[value(0, 0) % 4]);
    } else if (step.verb == "top-navigation") {
      static const wchar_t* const kTops[] = {
          L"http://nib.localhost/index.html", L"http://x@nib.localhost/index.html",
          L"http://nib.localhost:8080/index.html", kCallAddress, L"https://example.com/next"};
      webview->navigate_top(kTops[value(0, 0) % 5]);
      webview->show_hosted_app();
    } else if (step.verb == "link-click") {
      // A click on a same-window link of the hosted app's page.
      static const wchar_t* const kLinks[] = {
          L"tel:+1 555\" --evil-option", L"mailto:help@example.com?subject=Hi there",
          L"ms-settings:privacy", L"search-ms:query=x", L"someapp://open?x=1"};
      webview->navigate_top(kLinks[value(0, 0) % 5], true);
      webview->show_hosted_app();
    } else if (step.verb == "new-window") {
      // 0: a _blank link to another site, 1: a sized sign-in window.open to another site, 2: a
      // window.open of about:blank, 3: the private origin's forms (a trailing dot, encoded,
      // https), 4: a channel form, 5: a hostile tel: address.
      static const wchar_t* const kAsked[] = {L"https://example.org/help",
                                              L"https://login.example.com/auth?state=2",
                                              L"about:blank",
                                              L"http://nib.localhost./index.html",
                                              L"http://%6Eib.localhost/",
                                              L"https://nib.localhost/index.html",
                                              L"http://nib-ipc.localhost./plugin%3Aapp%7Cversion",
                                              L"tel:1\" --evil-option"};
      const int which = value(0, 0) % 8;
      webview->ask_for_window(kAsked[which], true, which == 1);
    } else if (step.verb == "request") {
      struct Sent {
        const wchar_t* uri;
        const wchar_t* method;
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind;
      };
      static const Sent kSent[] = {
          {L"http://x@nib.localhost/index.html", L"GET",
           COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
          {L"http://nib.localhost:8080/index.html", L"GET",
           COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
          {kCallAddress, L"POST", static_cast<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS>(4)},
          {kCallAddress, L"POST", COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
          {L"https://nib.localhost/index.html", L"GET",
           COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
          {L"https://nib-ipc.localhost/plugin%3Aapp%7Cversion", L"POST",
           COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
      };
      const Sent& sent = kSent[value(0, 0) % 6];
      RequestedArgs* args = nullptr;
      Response* response = webview->request(sent.uri, sent.method, {{L"Origin", kLocalOrigin}},
                                            "{}", &args, sent.kind);
      record("request", std::to_string(value(0, 0)) + " " +
                            (response == nullptr ? std::string("no response")
                                                 : std::to_string(response->status())));
      if (args != nullptr) args->Release();
    } else if (step.verb == "page-asks") {
      webview->page_asks(value(0, 1));
    } else if (step.verb == "page-keeps-silently") {
      webview->page_keeps_silently(value(0, 1));
    } else if (step.verb == "load-under-way") {
      webview->start_load_under_way();
    } else if (step.verb == "page-hangs") {
      webview->page_hangs();
    } else if (step.verb == "close") {
      record("close-sent");
      PostMessageW(webview->parent(), WM_CLOSE, 0, 0);
    } else if (step.verb == "window-close-requested") {
      webview->request_window_close();
    } else if (step.verb == "long-address-failed") {
      // The hosted app goes to an address of 230 KB, most of it characters HTML escapes, and
      // the connection fails.
      webview->navigate_top(std::wstring(kRemoteOrigin) + L"/?" + std::wstring(230000, L'&'));
      webview->complete_navigation(false, 12, 0);
    } else if (step.verb == "file-navigation") {
      // What the engine does with a file dropped where the page does not take it.
      webview->navigate_top(L"file:///C:/users/Public/dropped.txt");
    } else if (step.verb == "badge" || step.verb == "badge-clear") {
      newest->post_badge(L"", step.verb == "badge" ? value(0, 1) : -1);
    } else if (step.verb == "badge-from-frame") {
      newest->post_badge(L"https://embedded.example/frame", value(0, 1));
    } else if (step.verb == "overlay") {
      // What the program's window says its taskbar button shows.
      const HANDLE shown = GetPropW(GetAncestor(newest->parent(), GA_ROOT), L"nib-taskbar-overlay");
      record("overlay", shown == nullptr ? std::string("none")
                                         : std::to_string(reinterpret_cast<INT_PTR>(shown)));
    } else if (step.verb == "wheel-zoom" && current_controller != nullptr) {
      current_controller->wheel_zoom(value(0, 100));
    } else if ((step.verb == "key" || step.verb == "kept-key") && current_controller != nullptr) {
      current_controller->press_key(static_cast<UINT>(value(0, 0)), step.modifiers,
                                    step.verb == "kept-key");
    } else if (step.verb == "tab-out-at-bar" && current_controller != nullptr) {
      const int reason = value(0, 1);
      when_child_shows(newest->parent(), L"nib-update-bar", 600,
                       [webview, reason, steps = std::move(steps), next]() mutable {
                         record_bar_font(webview->parent());
                         if (current_controller != nullptr) current_controller->tab_out(reason);
                         play_steps(webview, std::move(steps), next + 1);
                       });
      return;
    }
    play_steps(webview, std::move(steps), next + 1);
  });
}

// The calls QM_STAND_IN_CALLS lists, each answered response recorded under its own name.
void send_listed_calls(Webview* webview) {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"QM_STAND_IN_CALLS", path, MAX_PATH) == 0) return;
  std::string text;
  if (FILE* file = _wfopen(path, L"rb")) {
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      text.append(buffer, read);
    }
    std::fclose(file);
  }
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string key = line.substr(first + 1, second - first - 1);
    RequestedArgs* args = nullptr;
    record_response(
        line.substr(0, first).c_str(),
        webview->request(L"http://nib-ipc.localhost/" + std::wstring(key.begin(), key.end()),
                         L"POST", {{L"Origin", kLocalOrigin}}, line.substr(second + 1), &args));
    if (args != nullptr) args->Release();
  }
}

// QM_STAND_IN_PLAY=popups: the page asks for an app window after the start page.
bool pop_up_play_wanted() {
  return environment_text(L"QM_STAND_IN_PLAY", L"") == L"popups";
}

// What the engine does once the program navigates to the start page.
void play_start_up(Webview* webview, std::wstring start) {
  webview->AddRef();
  later(20, [webview, start] {
    RequestedArgs* args = nullptr;
    record_response("served", webview->request(start, L"GET", {}, {}, &args));
    if (args != nullptr) args->Release();
    webview->complete_navigation();
    if (menu_play_wanted()) {
      later(20, [webview] {
        play_menus(page_of(webview), [webview] {
          record("close-sent");
          PostMessageW(webview->parent(), WM_CLOSE, 0, 0);
          webview->Release();
        });
      });
      return;
    }
    if (auto steps = scenario(); !steps.empty()) {
      // The start page has replaced itself with the hosted app, whose navigation completes.
      webview->show_hosted_app();
      webview->complete_navigation();
      steps_begin();
      play_steps(webview, std::move(steps), 0);
      return;
    }
    if (app_window_play_wanted()) {
      later(20, [webview] {
        webview->show_hosted_app();  // the click is on the hosted app's page
        webview->ask_for_window(L"https://login.example.com/auth?state=2", true,
                                {.has_position = true,
                                 .left = 30,
                                 .top = 40,
                                 .has_size = true,
                                 .width = 480,
                                 .height = 360});
      });
      return;
    }
    if (pop_up_play_wanted()) {
      // A click asks for a sign-in pop-up of another site, sized as sign-in pop-ups are: the
      // program opens an app window, whose page closes itself; then a request for the private
      // origin opens nothing.
      later(20, [webview] {
        webview->show_hosted_app();  // the click is on the hosted app's page
        webview->ask_for_window(L"https://login.example.com/auth?state=1", true, true);
        later(200, [webview] {
          webview->ask_for_window(L"http://nib.localhost/index.html");
          close_later(webview);
        });
      });
      return;
    }
    later(20, [webview] {
      struct Call {
        const char* what;
        const wchar_t* method;
        const wchar_t* origin;
      };
      for (const Call& call :
           {Call{"call-local", L"POST", kLocalOrigin}, Call{"call-remote", L"POST", kRemoteOrigin},
            Call{"call-navigation", L"GET", nullptr}}) {
        std::map<std::wstring, std::wstring> headers;
        if (call.origin != nullptr) headers[L"Origin"] = call.origin;
        RequestedArgs* args = nullptr;
        record_response(call.what, webview->request(kCallAddress, call.method, headers,
                                                    call.origin ? "{}" : "", &args));
        if (args != nullptr) args->Release();
      }
      // The window queries a local page may make, answered from the system's window.
      for (const wchar_t* query :
           {L"title", L"inner_size", L"scale_factor", L"theme", L"is_decorated", L"is_resizable"}) {
        RequestedArgs* args = nullptr;
        record_response(
            ("window-" + narrow(query)).c_str(),
            webview->request(std::wstring(L"http://nib-ipc.localhost/plugin%3Awindow%7C") + query,
                             L"POST", {{L"Origin", kLocalOrigin}}, "{}", &args));
        if (args != nullptr) args->Release();
      }
      send_listed_calls(webview);
      // Another site's address without a click behind it, a mail address, a script address.
      webview->ask_for_window(L"https://example.com/path?from=window.open", false);
      webview->ask_for_window(L"mailto:someone@example.com");
      webview->ask_for_window(L"javascript:alert(document.cookie)");
      for (int end = 0; end < 3; ++end) webview->fail_process();
      close_later(webview);
    });
  });
}

// The stand-in web view as the window scenario (window_scenario.cpp) uses it.
ScenarioPage window_scenario_page(Webview* webview) {
  webview->AddRef();
  return {
      .webview = webview,
      .window = webview->parent(),
      .call_local =
          [webview](const std::wstring& command, const std::string& body) {
            RequestedArgs* args = nullptr;
            Response* response = webview->request(L"http://nib-ipc.localhost/" + command, L"POST",
                                                  {{L"Origin", kLocalOrigin}}, body, &args);
            const std::string answer =
                response == nullptr ? std::string("no response")
                                    : std::to_string(response->status()) + " " + response->body();
            if (args != nullptr) args->Release();
            return answer;
          },
      .later = later,
      .show_top_document =
          [webview](bool hosted_app) {
            if (hosted_app) {
              webview->show_hosted_app();
            } else {
              webview->show_local_page();
            }
          },
  };
}

HRESULT Webview::Navigate(LPCWSTR uri) {
  record("navigate", narrow(uri));
  if (std::wstring_view(uri) == L"about:blank") {
    // Leaving the page: its beforeunload handler may have the user answer first.
    const Answer answer = leave_page();
    AddRef();
    later(20, [this, answer] {
      if (answer == Answer::leave) {
        // The blank navigation starts, and supersedes a load still under way, which ends as
        // cancelled (OPERATION_CANCELED) before the blank page completes.
        const UINT64 blank = start_leaving(L"about:blank");
        if (const UINT64 superseded = take_load_under_way(); superseded != 0) {
          complete_navigation(false, 14, 0, superseded);
        }
        complete_navigation(true, 0, 200, blank);
      } else if (answer == Answer::stay) {
        // Refused before it started: a failed completion of a navigation never seen starting.
        complete_navigation(false, 14, 0, ++navigation_id_);
      }
      // stay_silently (the engine reports nothing after "Stay") and none (a hung page): nothing.
      Release();
    });
    return S_OK;
  }
  navigate_top(uri);
  if (environment_text(L"QM_STAND_IN_SCENARIO", L"") == L"window") {
    play_window_scenario(window_scenario_page(this));
    return S_OK;
  }
  static bool started = false;
  if (std::exchange(started, true)) {
    // A later web view (after the browser process ended) only loads its page.
    AddRef();
    later(20, [this] {
      complete_navigation();
      Release();
    });
    return S_OK;
  }
  play_start_up(this, uri);
  return S_OK;
}

}  // namespace
}  // namespace stand_in

using namespace stand_in;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR /*browser_folder*/, LPWSTR* version) {
  *version = nullptr;
  // A program still starting: it reads no message while it looks for the runtime.
  Sleep(static_cast<DWORD>(
      std::wcstoul(environment_text(L"QM_STAND_IN_VERSION_DELAY_MS", L"0").c_str(), nullptr, 10)));
  const std::wstring text = environment_text(L"QM_STAND_IN_RUNTIME_VERSION", L"120.0.2210.91");
  if (text == L"none") return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  *version = co_task_copy(text);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  watch_for_dialogs();
  record("environment-browser-folder",
         browser_folder == nullptr ? "(none)" : narrow(browser_folder));
  record("environment-user-data-folder", narrow(user_data_folder));
  LPWSTR text = nullptr;
  if (options != nullptr && SUCCEEDED(options->get_AdditionalBrowserArguments(&text))) {
    record("environment-browser-arguments", narrow(text));
    CoTaskMemFree(text);
  }
  if (options != nullptr && SUCCEEDED(options->get_Language(&text))) {
    record("environment-language", narrow(text));
    CoTaskMemFree(text);
  }
  handler->AddRef();
  later(5, [handler] {
    auto* environment = new Environment();
    handler->Invoke(S_OK, environment);
    handler->Release();
    environment->Release();
  });
  return S_OK;
}
