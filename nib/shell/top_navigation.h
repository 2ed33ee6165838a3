#pragma once

#include <string>
#include <string_view>

#include "nib/shell/private_origin.h"

namespace nib {

// A navigation of a web view's top document, as the engine reports it before it starts.
struct TopNavigationRequest {
  std::string address;        // where the document is to go
  std::string top_address;    // the top document's address now
  bool programs_own = false;  // the program itself asked for it (the start page)
  bool user_gesture = false;  // a click or key of the user's is behind it
};

// What becomes of it.
enum class TopNavigation {
  load,            // the engine goes on
  refuse,          // nothing happens; the page stays as it is
  system_handler,  // the page stays, and the address goes to the system's default handler
};

// Decides a top-document navigation for both platforms:
// - http, https, about, data and blob addresses, and those of the program's own schemes, load
//   where top_navigation_allowed() lets them (the private origin's forms; never the channel);
// - mailto: and tel: (the system schemes that are not web ones) go to the system's handler when
//   the user clicked, as a browser hands them to the mail or phone program; without a gesture
//   they are refused, so a page cannot start that program by itself;
// - every other scheme (file:, javascript:, ms-settings:, any app's custom scheme, no scheme)
//   is refused: it never reaches the engine's own external-launch prompt or error page.
TopNavigation decide_top_navigation(const TopNavigationRequest& request,
                                    const OwnOrigins& own = {});

// Whether `url`'s scheme is one a document may be loaded from on either platform (http,
// https, about, data, blob), in any letter case.
bool is_document_scheme(std::string_view url);

}  // namespace nib
