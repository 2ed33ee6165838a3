#pragma once

#include <string>
#include <string_view>

namespace nib {

// The title of an app window whose page at `page_address` has the title `page_title`. A page of
// the application's own origin (`app_origin`) shows its title. Any other page shows its origin
// first, then its title ("https://login.provider.example - Sign in"), so that a sign-in window
// says whose page it is, as a browser's pop-up does, and no title of the page's own can push the
// origin out of sight. An empty title leaves the origin alone; an address without a web origin
// (about:blank) leaves the title alone.
std::string app_window_title(std::string_view page_title, std::string_view page_address,
                             std::string_view app_origin);

}  // namespace nib
