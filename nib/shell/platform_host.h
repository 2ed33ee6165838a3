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

class PlatformWindow;

// What a platform backend asks of the framework while its event loop runs. Every method is
// called on the event-loop thread.
class PlatformHost {
 public:
  virtual ~PlatformHost() = default;

  // A request of a web view to the application-private origin.
  virtual AssetResponse serve_private_asset(std::string_view request_uri) = 0;

  // A call that arrived through the command channel.
  virtual ChannelReply handle_channel_call(const ChannelRequest& request) = 0;

  // A page of window `opener_label` asked for a new window, with what the engine told of the
  // request. Answers what became of it (new_window_policy.h): the system's handler has been handed
  // the address already, and for app_popup and app_window the framework has made the app window
  // through Platform::create_window (WindowSetup::related) and registered it: `window` is it, for
  // the backend to hand its web view to the engine. `window` is null when none was made.
  struct NewWindowAnswer {
    NewWindowAction action = NewWindowAction::nothing;
    PlatformWindow* window = nullptr;
  };
  virtual NewWindowAnswer answer_new_window(std::string_view opener_label,
                                            const NewWindowRequest& request) {
    (void)opener_label;
    (void)request;
    return {};
  }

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

  // The user asked to quit (Ctrl+Q where the desktop has that key): every window's page is asked
  // in turn, as its own close button would ask it (PlatformWindow::request_close), and the
  // windows close together once every page agreed (close_round.h).
  virtual void quit_requested() {}

  // The session is ending (a termination signal, the desktop's logout or shutdown): every window
  // closes without asking its page (PlatformWindow::end_session), and the loop ends.
  virtual void session_ending() {}
  // The user asked to close window `label` (its close button, Ctrl+W, the window manager).
  // Answers whether the backend asks the window's page now, as PlatformWindow::request_close
  // does; false: the framework asks the pages of several windows in turn instead (the last
  // configured window takes the app windows with it, and their pages are asked first).
  virtual bool close_requested(std::string_view label) {
    (void)label;
    return true;
  }
  // The page of window `label` agreed to close (or did not answer in time). Answers whether the
  // backend closes the window now; false: the window stays open while other windows' pages are
  // asked, and the framework closes it later (PlatformWindow::close_now) or keeps it.
  virtual bool page_agreed_to_close(std::string_view label) {
    (void)label;
    return true;
  }
  // The page of window `label` keeps it open (its user chose "Stay").
  virtual void page_kept_window(std::string_view label) { (void)label; }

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
