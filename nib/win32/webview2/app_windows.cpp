/*
 * Answers a page's request for a new window with a top-level window of the program's that has its
 * own web view, or with none. The handler asks the host; an accepted request takes a deferral and
 * passes to an AppWindow, which makes its window at once and gets its controller later through a
 * callback. The web view is set up first, then handed to the engine, and only then shown. A
 * failure after acceptance ends the request without a web view and tells the host that the window
 * is gone. Each app window listens for such requests in turn.
 */
#include "nib/win32/webview2/app_windows.h"

#include <memory>
#include <string>
#include <utility>

#include "nib/desktop/app_window_frame.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/frame_guard.h"
#include "nib/win32/webview2/new_window_facts.h"
#include "nib/win32/webview2/web_resources.h"

namespace nib::win32 {

using namespace wv2;

namespace {

constexpr const wchar_t* kClassName = L"nib-app-window";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kLogicalDpi = 96;

// The right and bottom edges of a RECT are exclusive, so the differences are the size: left 1920
// and right 3840 give x 1920 and width 1920. The edges must be in order, since a negative
// difference would wrap to a huge unsigned size.
DesktopRect desktop_rect(const RECT& rect) {
  return {rect.left, rect.top, static_cast<std::uint32_t>(rect.right - rect.left),
          static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

// One app window: the top-level window, its controller, and the request it answers until the
// engine has its web view. It owns itself from creation until the system destroys the window.
class AppWindow {
 public:
  static void open(NewWindowContext context, ComPtr<ICoreWebView2NewWindowRequestedEventArgs> args,
                   ComPtr<ICoreWebView2Deferral> deferral);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool create_window();
  void on_controller(ICoreWebView2Controller* controller);
  bool set_up_webview();
  // Ends the engine's request: with the web view for the page, or with none.
  void answer(ICoreWebView2* webview);

  NewWindowContext context_;
  // Also marks the request as unanswered: answer() does nothing once this is empty.
  ComPtr<ICoreWebView2NewWindowRequestedEventArgs> args_;
  ComPtr<ICoreWebView2Deferral> deferral_;
  HWND window_ = nullptr;
  // Empty until the engine's callback, so window messages that come earlier must check it.
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> webview_;
  std::shared_ptr<AppWindow> self_;  // until WM_NCDESTROY
};

bool register_class() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &window_class) != FALSE) {
    return true;
  }
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  // Messages sent during CreateWindowExW get the default handling; create_window() puts in
  // AppWindow::procedure once the object can be found from the window.
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0;
}

void AppWindow::open(NewWindowContext context,
                     ComPtr<ICoreWebView2NewWindowRequestedEventArgs> args,
                     ComPtr<ICoreWebView2Deferral> deferral) {
  auto window = std::make_shared<AppWindow>();
  window->context_ = std::move(context);
  window->args_ = std::move(args);
  window->deferral_ = std::move(deferral);
  // A deliberate cycle that keeps the object alive after this function returns. WM_NCDESTROY
  // breaks it, or the failure branch below when there is no window to receive that message.
  window->self_ = window;
  if (!window->create_window()) {
    // Without a window no WM_DESTROY will come, so what its handler does for the host and the
    // request is done here.
    window->context_.host->app_window_closed();
    window->answer(nullptr);
    window->self_.reset();
    return;
  }
  // The user can close the window while the engine is still making the controller. A weak
  // reference lets the object go then, and the late callback finds nothing to do.
  const std::weak_ptr<AppWindow> weak = window;
  const HRESULT result = window->context_.environment->CreateCoreWebView2Controller(
      window->window_,
      handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
              ICoreWebView2Controller*>([weak](HRESULT created, ICoreWebView2Controller* made) {
        if (auto held = weak.lock()) {
          held->on_controller(SUCCEEDED(created) ? made : nullptr);
        }
        return S_OK;
      }).get());
  if (FAILED(result)) {
    // Destroys the window and with it the reference in self_; the local pointer keeps the object
    // alive until the call returns.
    window->on_controller(nullptr);
  }
}

// Over the main window's centre at 800 by 600 logical pixels, inside its display's work area,
// with its title and icons. (The engine does not tell this program the page's window features.)
bool AppWindow::create_window() {
  if (!register_class()) {
    return false;
  }
  HMONITOR monitor = MonitorFromWindow(context_.anchor, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  RECT anchor{};
  GetWindowRect(context_.anchor, &anchor);
  const unsigned dpi = monitor_dpi(monitor);
  // Scales the page's area to the display: at 144 dpi, 800 by 600 becomes 1200 by 900.
  RECT outer{0, 0, MulDiv(static_cast<int>(kAppWindowWidth), static_cast<int>(dpi), kLogicalDpi),
             MulDiv(static_cast<int>(kAppWindowHeight), static_cast<int>(dpi), kLogicalDpi)};
  // Adds the title bar and borders around the page's area. Left and top can become negative, so
  // the outer size below is taken from differences.
  adjust_window_rect_for_dpi(outer, kStyle, 0, dpi);
  RequestedFrame size;
  size.width = outer.right - outer.left;
  size.height = outer.bottom - outer.top;
  const DesktopRect frame = app_window_frame(size, desktop_rect(info.rcWork), desktop_rect(anchor));

  wchar_t title[256] = {};
  GetWindowTextW(context_.anchor, title, 256);
  // With no owner, the window can go behind the main window and is not destroyed along with it.
  // The style lacks WS_VISIBLE, so it stays hidden until on_controller() shows it.
  window_ = CreateWindowExW(0, kClassName, title, kStyle, frame.x, frame.y,
                            static_cast<int>(frame.width), static_cast<int>(frame.height), nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) {
    return false;
  }
  // The pointer goes in before the procedure that reads it.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AppWindow::procedure));
  for (const WPARAM kind : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
    const LRESULT icon = SendMessageW(context_.anchor, WM_GETICON, kind, 0);
    // Zero means the main window has no such icon to give. Otherwise the handle is shared, not
    // copied.
    if (icon != 0) {
      SendMessageW(window_, WM_SETICON, kind, icon);
    }
  }
  return true;
}

void AppWindow::on_controller(ICoreWebView2Controller* controller) {
  if (controller != nullptr) {
    // The callback's pointer is only borrowed, so the window takes a reference of its own.
    controller_ = ComPtr<ICoreWebView2Controller>::share(controller);
  }
  if (!controller_ || FAILED(controller_->get_CoreWebView2(webview_.put())) || !webview_ ||
      !set_up_webview()) {
    answer(nullptr);
    DestroyWindow(window_);  // reports the window gone
    return;
  }
  // A WM_SIZE before this point found no controller to resize, so the first bounds are set here.
  RECT client{};
  GetClientRect(window_, &client);
  controller_->put_Bounds(client);
  controller_->put_IsVisible(TRUE);
  // Comes after set_up_webview(), so that the filters and guards are in place before the engine
  // loads the page.
  answer(webview_.get());
  ShowWindow(window_, SW_SHOWNORMAL);
}

// The settings the main window's web view has that matter here, the request filters that keep
// the host's addresses answered by the program (calls refused: the view has no label), its own
// new-window requests, and the page's window.close().
bool AppWindow::set_up_webview() {
  ComPtr<ICoreWebView2Settings> settings;
  // Missing settings are tolerated; the steps further down each fail the whole setup.
  if (SUCCEEDED(webview_->get_Settings(settings.put())) && settings) {
    settings->put_AreDevToolsEnabled(context_.devtools ? TRUE : FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
  }
  EventRegistrationToken token{};
  // The handler below captures these as plain pointers, so both must outlast its calls; context_
  // holds a reference to the environment while this object lives.
  ICoreWebView2Environment* environment = context_.environment.get();
  PlatformHost* host = context_.host;
  if (FAILED(webview_->add_WebResourceRequested(
          handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                  ICoreWebView2WebResourceRequestedEventArgs*>(
              [environment, host](ICoreWebView2* sender,
                                  ICoreWebView2WebResourceRequestedEventArgs* args) {
                ComPtr<ICoreWebView2WebResourceRequest> request;
                if (args == nullptr || FAILED(args->get_Request(request.put())) || !request) {
                  return S_OK;
                }
                if (auto response = answer_web_resource(*environment, *request.get(), *host, {},
                                                        request_source(sender, args))) {
                  // Unanswered, the request would go to the network: the page's loads stop.
                  if (const HRESULT put = put_answer(sender, *args, *response.get()); FAILED(put)) {
                    host->window_creation_failed("could not answer a request: " +
                                                 hresult_text(put));
                  }
                }
                return S_OK;
              })
              .get(),
          &token))) {
    return false;
  }
  // An app window is remote content: the private origin is never its top document, and its
  // frames never load the private origin or the channel.
  std::string refused_filter;
  // If one of these cannot be installed, the window closes rather than show a page without it.
  if (FAILED(add_web_resource_filters(*webview_.get(), refused_filter)) ||
      FAILED(guard_top_navigations(*webview_.get(), *context_.host,
                                   [](const std::string&) { return false; })) ||
      FAILED(guard_frames(*webview_.get()))) {
    return false;
  }
  // Requests from the main window's view carry depth 0, those from an app window it opened 1, and
  // those from that window's own app window 2. The anchor stays the main window throughout.
  NewWindowContext nested = context_;
  ++nested.depth;
  if (FAILED(listen_for_new_windows(*webview_.get(), std::move(nested)))) {
    return false;
  }
  // The handler captures the window handle, not the object, which is freed while the window is
  // being destroyed.
  const HWND window = window_;
  return SUCCEEDED(webview_->add_WindowCloseRequested(
      handler<ICoreWebView2WindowCloseRequestedEventHandler, ICoreWebView2*,
              IUnknown*>([window](ICoreWebView2*, IUnknown*) {
        DestroyWindow(window);
        return S_OK;
      }).get(),
      &token));
}

void AppWindow::answer(ICoreWebView2* webview) {
  if (!args_) {
    return;
  }
  if (webview != nullptr) {
    args_->put_NewWindow(webview);
  }
  // Set in both cases: without a web view it means that no window opens at all.
  args_->put_Handled(TRUE);
  if (deferral_) {
    // The engine goes on with the request from here, so the web view and the handled flag must be
    // set before.
    deferral_->Complete();
  }
  // Makes later calls harmless, such as the one from WM_DESTROY after a normal opening.
  args_.reset();
  deferral_.reset();
}

LRESULT CALLBACK AppWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<AppWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_SIZE:
        if (self->controller_) {
          RECT client{};
          GetClientRect(window, &client);
          self->controller_->put_Bounds(client);
        }
        break;
      case WM_DESTROY:
        if (self->controller_) {
          self->controller_->Close();
        }
        // Matters when the window closes before its controller arrives: the page's request would
        // otherwise stay pending.
        self->answer(nullptr);
        self->context_.host->app_window_closed();
        break;
      case WM_NCDESTROY: {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // Moves the last lasting reference into a local, so the object is freed only after the
        // default procedure has returned. The cleared window pointer keeps any later message away
        // from it.
        const std::shared_ptr<AppWindow> last = std::move(self->self_);
        return DefWindowProcW(window, message, wparam, lparam);
      }
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HRESULT answer_request(ICoreWebView2* opener, ICoreWebView2NewWindowRequestedEventArgs* args,
                       const NewWindowContext& context) {
  if (args == nullptr) {
    return S_OK;
  }
  const NewWindowRequest request = new_window_facts(opener, *args, context.depth);
  const NewWindowAction action = context.host->answer_new_window(request);
  if (action != NewWindowAction::app_popup && action != NewWindowAction::app_window) {
    args->put_Handled(TRUE);  // no window of the engine's own
    return S_OK;
  }
  // The controller arrives after this handler has returned, so the event has to be kept open until
  // then.
  ComPtr<ICoreWebView2Deferral> deferral;
  if (FAILED(args->GetDeferral(deferral.put())) || !deferral) {
    args->put_Handled(TRUE);
    // The host has already decided on an app window, so it must hear that this one is gone.
    context.host->app_window_closed();
    return S_OK;
  }
  AppWindow::open(context, ComPtr<ICoreWebView2NewWindowRequestedEventArgs>::share(args),
                  std::move(deferral));
  return S_OK;
}

}  // namespace

HRESULT listen_for_new_windows(ICoreWebView2& webview, NewWindowContext context,
                               EventRegistrationToken* token) {
  // Takes the token when the caller passes none; such a caller cannot remove the handler later.
  EventRegistrationToken ignored{};
  return webview.add_NewWindowRequested(
      handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2NewWindowRequestedEventArgs*>(
          [context = std::move(context)](ICoreWebView2* opener,
                                         ICoreWebView2NewWindowRequestedEventArgs* args) {
            return answer_request(opener, args, context);
          })
          .get(),
      token != nullptr ? token : &ignored);
}

}  // namespace nib::win32
