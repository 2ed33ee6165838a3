/*
 * Builds a top-level window from its definition and turns its messages into calls on the web view
 * and events for the host. create() hands the new object to CreateWindowExW, window_procedure()
 * ties it to the handle at WM_NCCREATE, and handle_message() serves what follows. A close asked
 * for by WM_CLOSE may be turned down; one posted by close_soon() goes straight to destroy_now().
 * Both end in WM_DESTROY, during which the host may delete the object, so code on that path must
 * not touch members afterwards. destroyed_ keeps the destructor from destroying the handle a
 * second time.
 */
#include "nib/win32/window/win32_window.h"

// ole2.h (RevokeDragDrop) needs windows.h first.
#include <ole2.h>

#include <cmath>
#include <utility>

#include "nib/win32/menus/window_menus.h"
#include "nib/win32/system/displays.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/window/system_theme.h"
#include "nib/win32/window/window_icon.h"
#include "nib/win32/window/window_theme.h"

namespace nib::win32 {
namespace {

constexpr const wchar_t* kDefaultClassName = L"nib-window";
// Posted by close_soon(): close for good, out of whatever event asked for it.
constexpr UINT kCloseNowMessage = WM_APP + 2;

// Stands in for the web view until the engine has made it.
class PendingWebview final : public HostedWebview {
 public:
  std::optional<std::string> evaluate_script(std::string /*script*/) override {
    return "the web view has not been created yet";
  }
  PhysicalPosition position() const override { return {}; }
  PhysicalSize size() const override { return {}; }
  void fit_to_window() override {}
  void window_moved() override {}
  bool take_focus() override { return false; }
  void show_background(Color /*color*/) override {}
  void run_editing_command(std::string_view /*command*/) override {}
};

// 96 dpi is scale 1, and halves round away from zero: 800 logical pixels at 144 dpi give 1200, and
// 101 give 151.5, so 152.
int device_pixels(double logical, unsigned dpi) {
  return static_cast<int>(std::lround(logical * dpi / 96.0));
}

COLORREF colorref(const Color& color) {
  return RGB(color.red, color.green, color.blue);
}

// A class already registered under this name is used as it stands, so that several windows can
// share one. No background brush is set, which leaves the erasing to WM_ERASEBKGND.
bool register_class(const std::wstring& name, WNDPROC window_procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &window_class) != FALSE) {
    return true;
  }
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = name.c_str();
  return RegisterClassExW(&window_class) != 0;
}

}  // namespace

// definition_ is a reference to the definition that setup points at, so that definition must
// outlive the window. The placeholder web view is there from the start because CreateWindowExW can
// already send WM_SIZE and WM_MOVE, whose handlers call webview_ without a null check.
Win32Window::Win32Window(const WindowSetup& setup, PlatformHost& host)
    : host_(host),
      label_(setup.definition->label),
      definition_(*setup.definition),
      page_background_(setup.background),
      webview_(std::make_unique<PendingWebview>()) {}

// Starts from the full set of frame bits and takes away what the definition forbids. A window that
// is not resizable loses its maximize box too, even if it is maximizable. An undecorated one keeps
// WS_THICKFRAME while it is resizable. WS_CLIPCHILDREN keeps the background painting off the child
// windows.
DWORD Win32Window::style() const {
  DWORD style = definition_.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_THICKFRAME;
  if (!definition_.resizable) {
    style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  }
  if (!definition_.maximizable) {
    style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  }
  if (!definition_.minimizable) {
    style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  }
  return style | WS_CLIPCHILDREN;
}

std::variant<std::unique_ptr<Win32Window>, std::string> Win32Window::create(
    const WindowSetup& setup, PlatformHost& host) {
  const WindowDefinition& definition = *setup.definition;
  std::unique_ptr<Win32Window> window(new Win32Window(setup, host));
  const std::wstring class_name =
      definition.window_classname ? to_utf16(*definition.window_classname) : kDefaultClassName;
  if (!register_class(class_name, &Win32Window::window_procedure)) {
    return "could not register the window class: " + system_error_text(GetLastError());
  }

  // Sized for the monitor it will open on: the primary one, or the one at its given position.
  POINT anchor{0, 0};
  HMONITOR monitor = MonitorFromPoint(anchor, MONITOR_DEFAULTTOPRIMARY);
  unsigned dpi = monitor_dpi(monitor);
  // The position is converted at the primary monitor's scale, since the target monitor is not
  // known until there is a point to look up. Only the size then uses the scale of the monitor
  // found: with a primary at 96 dpi, x = 2000 stays 2000, while a width of 800 on a 144 dpi
  // monitor there becomes 1200. Centering takes precedence over a given position.
  if (!definition.center && definition.x && definition.y) {
    anchor = {device_pixels(*definition.x, dpi), device_pixels(*definition.y, dpi)};
    monitor = MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST);
    dpi = monitor_dpi(monitor);
  }
  const DWORD style = window->style();
  DWORD ex_style = 0;
  if (definition.always_on_top) ex_style |= WS_EX_TOPMOST;
  if (definition.skip_taskbar) ex_style |= WS_EX_TOOLWINDOW;
  // The definition's size is that of the client area. The adjusted rectangle grows outwards from
  // it, so its left and top can be negative and the outer size has to be taken as a difference.
  RECT frame{0, 0, device_pixels(definition.width, dpi), device_pixels(definition.height, dpi)};
  adjust_window_rect_for_dpi(frame, style, ex_style, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  // Centers the outer frame in the work area, which leaves out the taskbar: a frame 800 wide in a
  // work area from 0 to 1920 gets x = 560.
  if (definition.center) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    x = info.rcWork.left + (info.rcWork.right - info.rcWork.left - width) / 2;
    y = info.rcWork.top + (info.rcWork.bottom - info.rcWork.top - height) / 2;
  } else if (definition.x && definition.y) {
    x = anchor.x;
    y = anchor.y;
  }

  const std::wstring title = to_utf16(definition.title);
  // The last argument reaches window_procedure() in WM_NCCREATE. Messages are handled before this
  // call returns, which is why the procedure sets window_ itself.
  window->window_ =
      CreateWindowExW(ex_style, class_name.c_str(), title.c_str(), style, x, y, width, height,
                      nullptr, nullptr, GetModuleHandleW(nullptr), window.get());
  if (window->window_ == nullptr) {
    return "could not create the window: " + system_error_text(GetLastError());
  }

  // The system may have placed it on a monitor of another scale: size the client area for it.
  if (const unsigned placed_dpi = window_dpi(window->window_); placed_dpi != dpi) {
    RECT placed{0, 0, device_pixels(definition.width, placed_dpi),
                device_pixels(definition.height, placed_dpi)};
    adjust_window_rect_for_dpi(placed, style, ex_style, placed_dpi);
    SetWindowPos(window->window_, nullptr, 0, 0, placed.right - placed.left,
                 placed.bottom - placed.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  window->last_theme_ = window->theme();
  apply_title_bar_theme(window->window_, window->last_theme_);
  if (definition.drag_drop_enabled) {
    window->take_file_drops();
  }
  if (!definition.closable) {
    // Greys out the close button and the system menu's entry. WM_CLOSE can still be posted, so its
    // handler checks closable again.
    EnableMenuItem(GetSystemMenu(window->window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  window->icon_ = icon_from_image(setup.icon);
  // WM_SETICON does not hand the icon over: icon_ must live as long as the window shows it, and
  // the destructor frees it after the window is gone.
  if (window->icon_ != nullptr) {
    SendMessageW(window->window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window->icon_));
    SendMessageW(window->window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window->icon_));
  }
  // Done before the window is first shown, so that it does not appear in one place and then jump
  // to another.
  if (setup.placement) {
    window->apply_placement(*setup.placement);
  }
  if (definition.fullscreen || (setup.placement && setup.placement->fullscreen)) {
    window->enter_fullscreen();
  }
  if (definition.visible && !setup.related) {  // an app window shows once its page is there
    int show = definition.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
    if (definition.maximized || window->restored_maximized_) show = SW_SHOWMAXIMIZED;
    ShowWindow(window->window_, show);
    // Paints the background now instead of waiting for the message loop to get to WM_PAINT.
    UpdateWindow(window->window_);
  }
  return window;
}

Win32Window::~Win32Window() {
  menus_.reset();  // takes the bar off while the window and its web view still exist
  webview_.reset();
  // Applies when the object goes first, with the handle still alive. Clearing the user data before
  // DestroyWindow keeps WM_DESTROY from reaching a half-destroyed object, so the host is not told
  // of this end, and the drop target has to be revoked here rather than in that handler.
  if (window_ != nullptr && !destroyed_) {
    if (file_drops_registered_) {
      RevokeDragDrop(window_);
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (icon_ != nullptr) {
    DestroyIcon(icon_);
  }
}

void Win32Window::attach_webview(std::unique_ptr<HostedWebview> webview) {
  webview_ = std::move(webview);
}

// Returns before anything is decided: the host and the page are asked when WM_CLOSE is handled.
void Win32Window::request_close() {
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

// Closes only if the web view's end_session() returns true, and the close is merely posted, so the
// window still stands on return.
void Win32Window::end_session() {
  if (!destroyed_ && (!webview_ || webview_->end_session())) {
    close_now();
  }
}

// The message leads to destroy_now() without the questions WM_CLOSE asks, so it also closes a
// window that is not closable.
void Win32Window::close_soon() {
  PostMessageW(window_, kCloseNowMessage, 0, 0);
}

void Win32Window::close_now() {
  close_soon();  // the engine may be in an event of this window's web view
}

// The event goes out while the handle is still valid. DestroyWindow sends WM_DESTROY before it
// returns, so nothing may be added after it that uses a member.
void Win32Window::destroy_now() {
  host_.window_event(label_, window_events::CloseRequested{});
  DestroyWindow(window_);  // WM_DESTROY reports it; may delete this window
}

// The position is the frame's but the size is the content's, so only the size grows: a content
// width of 400 with borders adding 16 makes the window 416 wide.
void Win32Window::place_app_window(const DesktopRect& frame) {
  const unsigned dpi = window_dpi(window_);
  RECT outer{0, 0, static_cast<LONG>(frame.width), static_cast<LONG>(frame.height)};
  adjust_window_rect_for_dpi(outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi);
  SetWindowPos(window_, nullptr, frame.x, frame.y, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::show_app_window() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  (void)webview_->take_focus();  // a sign-in page takes typing at once
}

LRESULT CALLBACK Win32Window::window_procedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // Messages from here on reach the object that create() passed along.
    auto* self =
        static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Happens before WM_NCCREATE, as WM_GETMINMAXINFO comes earlier, and again once WM_DESTROY or
  // the destructor has cleared the pointer.
  if (self == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->handle_message(message, wparam, lparam);
}

LRESULT Win32Window::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  // Placed ahead of the menus so that it also sees the messages they take.
  note_placement_message(message);
  if (menus_ && menus_->handle(message, wparam, lparam)) {
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND:
      paint_background(reinterpret_cast<HDC>(wparam));
      // Nonzero tells the system that the background is done; with 0 it would stay marked for
      // erasing.
      return 1;
    // BeginPaint and EndPaint are needed even with nothing to draw: they validate the area, and
    // without them WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window_, &paint);
      if (paint.fErase != FALSE) {
        paint_background(paint.hdc);
      }
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SETTINGCHANGE:
      // The user switched between light and dark apps.
      if (lparam != 0 &&
          std::wstring_view(reinterpret_cast<const wchar_t*>(lparam)) == L"ImmersiveColorSet") {
        follow_theme();
      }
      break;
    case WM_SIZE:
      webview_->fit_to_window();
      report_resized(wparam);
      return 0;
    case WM_MOVING:
      webview_->window_moved();
      break;
    case WM_MOVE:
      webview_->window_moved();
      report_moved();
      return 0;
    // The low word is the activation state and the high word is nonzero for a minimized window,
    // which has no page on view to focus. When the web view does not take the focus, the default
    // handling gives it to the window and WM_SETFOCUS tries once more.
    case WM_ACTIVATE:
      report_activation(wparam);
      // Handed to the page instead of the system focusing the window itself.
      if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0 && webview_->take_focus()) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      (void)webview_->take_focus();
      return 0;
    case WM_GETMINMAXINFO:
      limit_size(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // Sends WM_SIZE before returning if the size changes, so the web view is fitted before the
      // new scale is reported.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      report_scale_factor();
      return 0;
    }
    // The order of the tests counts: a window that is not closable asks nobody, and a refusal by
    // the host leaves the page unasked. When the web view's request_close() returns true, the
    // window stays until close_soon() is called. Returning 0 keeps the default handling from
    // destroying it.
    case WM_CLOSE:
      // The page has its say first, as in a browser; the web view has the window closed then.
      // The framework may ask other windows' pages first (the last configured window's close).
      if (definition_.closable && host_.close_requested(label_) && !webview_->request_close()) {
        destroy_now();
      }
      return 0;
    case kCloseNowMessage:
      destroy_now();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // the session may end: nothing is kept open for it
    case WM_ENDSESSION:
      // The system ends the process once this returns: every window closes now.
      if (wparam != FALSE) {
        host_.session_ending();  // may delete this window
      }
      return 0;
    case WM_DESTROY: {
      destroyed_ = true;
      if (file_drops_registered_) {
        RevokeDragDrop(window_);
      }
      // Messages that follow, such as WM_NCDESTROY, then go to the default handling and not to an
      // object that may be gone.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      // A copy, because label_ would die during the call if the host deletes the window there.
      const std::string label = label_;
      host_.window_destroyed(label);  // may delete this window
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// The definition limits the client area in logical pixels, while the system wants outer sizes in
// device pixels. Adjusting an empty rectangle yields the frame's share: a minimum width of 400 at
// 144 dpi becomes 600 plus that share. A limit not given leaves the system's value. The scale is
// read anew each time, so the limits follow the window to another monitor.
void Win32Window::limit_size(MINMAXINFO& limits) const {
  const unsigned dpi = window_dpi(window_);
  RECT frame{0, 0, 0, 0};
  adjust_window_rect_for_dpi(frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi);
  const int frame_width = frame.right - frame.left;
  const int frame_height = frame.bottom - frame.top;
  if (definition_.min_width)
    limits.ptMinTrackSize.x = device_pixels(*definition_.min_width, dpi) + frame_width;
  if (definition_.min_height)
    limits.ptMinTrackSize.y = device_pixels(*definition_.min_height, dpi) + frame_height;
  if (definition_.max_width)
    limits.ptMaxTrackSize.x = device_pixels(*definition_.max_width, dpi) + frame_width;
  if (definition_.max_height)
    limits.ptMaxTrackSize.y = device_pixels(*definition_.max_height, dpi) + frame_height;
}

// A colour in the definition wins over the page's pair of light and dark.
Color Win32Window::background() const {
  if (definition_.background_color) {
    return *definition_.background_color;
  }
  return theme() == Theme::dark ? page_background_.dark : page_background_.light;
}

void Win32Window::paint_background(HDC dc) const {
  RECT client{};
  GetClientRect(window_, &client);
  HBRUSH brush = CreateSolidBrush(colorref(background()));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}

PlatformWebview& Win32Window::webview() {
  return *webview_;
}

std::string Win32Window::title() const {
  const int length = GetWindowTextLengthW(window_);
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  // The length asked for beforehand may be larger than the text, so the count actually copied
  // decides; this also drops the terminating null.
  title.resize(static_cast<std::size_t>(GetWindowTextW(window_, title.data(), length + 1)));
  return to_utf8(title);
}

PhysicalPosition Win32Window::inner_position() const {
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  return {origin.x, origin.y};
}

PhysicalPosition Win32Window::outer_position() const {
  RECT frame{};
  GetWindowRect(window_, &frame);
  return {frame.left, frame.top};
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
PhysicalSize Win32Window::inner_size() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {static_cast<std::uint32_t>(client.right), static_cast<std::uint32_t>(client.bottom)};
}

PhysicalSize Win32Window::outer_size() const {
  RECT frame{};
  GetWindowRect(window_, &frame);
  return {static_cast<std::uint32_t>(frame.right - frame.left),
          static_cast<std::uint32_t>(frame.bottom - frame.top)};
}

double Win32Window::scale_factor() const {
  return window_dpi(window_) / 96.0;
}

// A theme fixed by the definition wins over the user's setting.
Theme Win32Window::theme() const {
  return definition_.theme.value_or(system_theme());
}

// For a window that lies on no monitor, describe() is given a null handle, not the nearest
// monitor.
std::optional<Monitor> Win32Window::current_monitor() const {
  return Win32Displays::describe(MonitorFromWindow(window_, MONITOR_DEFAULTTONULL));
}

// The foreground window is a top-level one, so this holds while the keyboard focus is in a child
// window.
bool Win32Window::is_focused() const {
  return GetForegroundWindow() == window_;
}
bool Win32Window::is_maximized() const {
  return IsZoomed(window_) != FALSE;
}
bool Win32Window::is_minimized() const {
  return IsIconic(window_) != FALSE;
}
bool Win32Window::is_fullscreen() const {
  return fullscreen_;
}
bool Win32Window::is_visible() const {
  return IsWindowVisible(window_) != FALSE;
}
// WS_CAPTION is made of two bits, one of them WS_BORDER, so both have to be set; a nonzero test
// would accept a mere border.
bool Win32Window::is_decorated() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}
bool Win32Window::is_resizable() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_THICKFRAME) != 0 && definition_.resizable;
}
bool Win32Window::is_maximizable() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
}
bool Win32Window::is_minimizable() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_MINIMIZEBOX) != 0;
}
bool Win32Window::is_closable() const {
  return definition_.closable;
}
bool Win32Window::is_always_on_top() const {
  return (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
bool Win32Window::is_enabled() const {
  return IsWindowEnabled(window_) != FALSE;
}

// Either command also shows a hidden window, and SW_RESTORE brings back a minimized one as well.
void Win32Window::set_maximized(bool maximized) {
  ShowWindow(window_, maximized ? SW_MAXIMIZE : SW_RESTORE);
}

}  // namespace nib::win32
