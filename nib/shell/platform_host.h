#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nib/assets/asset_response.h"
#include "nib/shell/channel_call.h"
#include "nib/shell/new_window_policy.h"
#include "nib/shell/top_navigation.h"
#include "nib/shell/window_event.h"

namespace nib {

// What a platform backend asks of the framework while its event loop runs. Every method is
// called on the event-loop thread.
class PlatformHost {
 public:
  virtual ~PlatformHost() = default;

  // A request of a web view to the application-private origin.
  virtual AssetResponse serve_private_asset(std::string_view request_uri) = 0;

  // A call that arrived through the command channel.
  virtual ChannelReply handle_channel_call(const ChannelRequest& request) = 0;

  // A page asked for a new window (a link with target "_blank", window.open). The framework
  // opens no window of its own for it.
  virtual void new_window_requested(std::string_view url) = 0;

  // A page asked for a new window, with what the engine told of the request. Answers what the
  // backend does with it (new_window_policy.h); the system's handler has been handed the address
  // already. For app_popup and app_window the backend opens an app window whose web view is
  // related to the asking one (it shares its session and keeps the opener where the page asked),
  // loads no start page and has no page scripts and no channel; when that window is gone, or
  // could not be opened, the backend calls app_window_closed().
  virtual NewWindowAction answer_new_window(const NewWindowRequest& request) {
    (void)request;
    return NewWindowAction::nothing;
  }
  virtual void app_window_closed() {}

  // The title an app window shows for its page (app_window_title.h): the page's title, with its
  // origin before it when the page is not of the application's origin.
  virtual std::string app_window_title(std::string_view page_title, std::string_view page_address) {
    (void)page_address;
    return std::string(page_title);
  }

  // A web view's top document is about to navigate: answers whether the engine goes on
  // (top_navigation.h). For system_handler the address has been handed to the system's handler
  // already; the backend cancels the navigation, leaving the page as it is, as for refuse.
  virtual TopNavigation answer_top_navigation(const TopNavigationRequest& request) {
    const TopNavigation decided = decide_top_navigation(request);
    return decided == TopNavigation::system_handler ? TopNavigation::refuse : decided;
  }

  // The window has been closed and destroyed; its PlatformWindow must not be used any more.
  virtual void window_destroyed(std::string_view label) = 0;

  // The engine refused what a window's web view needs (`error` says what), such as a web view
  // made after create_window() returned (an engine that creates it asynchronously). Start-up
  // cannot go on without it: until the setup hook has run the process ends (status 101); from
  // then on the refusal goes to the log and the window stays as it is.
  virtual void window_creation_failed(std::string_view error) = 0;

  // Something happened to a window or its web view (moved, resized, focus, a file dragged in).
  virtual void window_event(std::string_view window_label, const WindowEvent& event) {
    (void)window_label;
    (void)event;
  }

  // The window moved, was resized, maximized, restored or made full screen, or is about to
  // close (`closing`), for a backend that reports such changes only here.
  virtual void window_placement_changed(std::string_view window_label, bool closing) {
    (void)window_label;
    (void)closing;
  }

  // The user asked to quit (Ctrl+Q where the desktop has that key): every window is asked to
  // close as its own close button would (PlatformWindow::request_close).
  virtual void quit_requested() {}

  // The session is ending (a termination signal, the desktop's logout or shutdown): every window
  // closes without asking its page (PlatformWindow::end_session), and the loop ends.
  virtual void session_ending() {}

  // The web view committed a new document: what the previous one registered with the host
  // (event listeners) is gone.
  virtual void page_committed(std::string_view webview_label) { (void)webview_label; }

  // The user activated a menu item (not a predefined one) in a window's menu bar or a popup
  // menu shown on it; `item_rid` is the item's MenuNode::rid.
  virtual void menu_item_activated(std::string_view window_label, std::uint64_t item_rid) {
    (void)window_label;
    (void)item_rid;
  }
};

}  // namespace nib
