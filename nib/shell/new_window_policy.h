#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/private_origin.h"

namespace nib {

// A page asked for a new window (a link with target "_blank", window.open). Addresses whose
// scheme is one of the system schemes (http, https, mailto and tel; nib/web_constants.cmake), in
// any letter case, may go to the system's default handler; every other address never does.
bool hand_new_window_to_system(std::string_view url);

// What asked for the window: a script (window.open) or a link or form with a target; `unknown`
// where the engine cannot tell a link from a script (WebView2 reports neither).
enum class NewWindowTrigger { script, link, unknown };

// A new-window request as the engine reports it, in the framework's terms.
struct NewWindowRequest {
  std::string url;  // the requested address; empty when the script asked for none
  NewWindowTrigger trigger = NewWindowTrigger::link;
  bool user_gesture = false;  // a click or key of the user's is behind the request
  bool no_opener = false;     // the page asked that the new window get no way back to it
  // The page gave the window a size or a position (window.open's features), as only a script
  // can: a pop-up, in a browser's own rule.
  bool features_given = false;
  std::string opener_url;  // the address of the page that asked
  // How many app windows lie between the asking page and a configured window: 0 when the page
  // is in a configured window ("main"), 1 in a pop-up of it, and so on. The framework counts it
  // from its window registry; a backend leaves it.
  std::size_t opener_depth = 0;
};

// What becomes of the request.
enum class NewWindowAction {
  nothing,         // nothing opens
  system_handler,  // the address goes to the system's default handler
  app_popup,       // an app window that keeps its opener, sized as the page asked
  app_window,      // an app window for a page of the application's own origin
};

// At most this many app windows are open besides the configured ones...
inline constexpr std::size_t kMaxAppWindows = 8;
// ...and a pop-up of a pop-up nests at most this deep below a configured window.
inline constexpr std::size_t kMaxAppWindowDepth = 3;

// Decides a new-window request. `app_origin` is the hosted application's origin ("https://host"
// with an optional port; empty: the application has none, and no app window ever opens);
// `app_windows_open` counts the app windows open now.
//
// - No user gesture: nothing (the pop-up blocker every browser has).
// - A request whose trigger the engine cannot tell is decided by the browser's own pop-up
//   rule: with features given, or for about:blank (or no address), as a script's (a pop-up);
//   otherwise as a link's (a tab, which for another origin is the system's browser).
// - Every form of the program's own hosts (address_owner(): any letter case, percent-encoded,
//   a trailing dot, a port, https), and every address of a scheme other than http, https,
//   mailto and tel (about:blank for a script excepted): nothing, never the system's handler.
// - mailto: and tel: go to the system's handler.
// - A script of the application's pages or of its app windows opens an app pop-up, whatever
//   the address's origin, or for about:blank (a pop-up whose location is set afterwards);
//   one that asked for no opener opens an address of another origin in the system's handler.
// - A link or form (or a script of another page): the application's own origin opens an app
//   window, any other http(s) address goes to the system's handler.
// - An app window past kMaxAppWindows open or kMaxAppWindowDepth deep: nothing.
// `own` names the program's own hosts (the build's unless a test names others).
NewWindowAction decide_new_window(const NewWindowRequest& request, std::string_view app_origin,
                                  std::size_t app_windows_open, const OwnOrigins& own = {});

// The origin of an absolute http(s) address in its usual text: scheme and host in lower case,
// the port only when it is not the scheme's default ("HTTPS://A.example:443/x" ->
// "https://a.example"). Nothing for any other address.
std::optional<std::string> web_origin(std::string_view url);

}  // namespace nib
