// Where a page's request for a new window goes: an app window, the system's handler, or nowhere.
#include "nib/shell/new_window_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/shell/web_constants.h"

namespace nib {
namespace {

using enum NewWindowAction;

// The hosted app's origin in these tests. Requests made by the helpers below come from kAppPage, a
// page of it, unless a row names another opener.
constexpr std::string_view kApp = "https://app.example";
constexpr const char* kAppPage = "https://app.example/inbox";
// A page of another origin, as a sign-in pop-up would show.
constexpr const char* kProviderPage = "https://login.provider.example/consent";

struct Row {
  const char* what;
  NewWindowRequest request;
  NewWindowAction expected;
};

// Sets a user gesture because without one nothing opens, whatever else the request says. The
// fields not set here keep the defaults of NewWindowRequest.
NewWindowRequest asked(NewWindowTrigger trigger, std::string url, std::string opener) {
  NewWindowRequest request;
  request.url = std::move(url);
  request.trigger = trigger;
  request.user_gesture = true;
  request.opener_url = std::move(opener);
  return request;
}

NewWindowRequest by_script(std::string url, std::string opener = kAppPage) {
  return asked(NewWindowTrigger::script, std::move(url), std::move(opener));
}

NewWindowRequest by_link(std::string url, std::string opener = kAppPage) {
  return asked(NewWindowTrigger::link, std::move(url), std::move(opener));
}

// What WebView2 reports: no trigger, and whether window.open's features gave a size or place.
NewWindowRequest untold(std::string url, bool features, std::string opener = kAppPage) {
  NewWindowRequest request = asked(NewWindowTrigger::unknown, std::move(url), std::move(opener));
  // This stands in for the missing trigger: with features given, or with a blank address, the
  // request is decided like a script's pop-up, otherwise like a link.
  request.features_given = features;
  return request;
}

// Takes the request by value, so the change touches a copy and a row can state its one difference
// in place.
template <typename Change>
NewWindowRequest with(NewWindowRequest request, Change change) {
  change(request);
  return request;
}

TEST(NewWindowPolicy, DecidesEveryKindOfRequest) {
  const std::string private_page = std::string(web::kPrivateOrigin) + "/index.html";
  const std::string channel_call = std::string(web::kChannelAddress) + "plugin%3Aapp%7Cname";
  const std::vector<Row> rows{
      {"sign-in pop-up to another origin", by_script("https://login.provider.example/auth?x=1"),
       app_popup},
      {"pop-up of the app's own origin", by_script("https://app.example/report"), app_popup},
      {"blank pop-up, location set later", by_script(""), app_popup},
      {"about:blank pop-up", by_script("About:Blank"), app_popup},
      {"plain http pop-up", by_script("http://login.provider.example/"), app_popup},
      {"pop-up opened from a pop-up of another origin",
       with(by_script("https://other.provider.example/"),
            [](auto& r) {
              r.opener_url = "https://login.provider.example/";
              r.opener_depth = 1;
            }),
       app_popup},
      {"noopener script to another origin",
       with(by_script("https://docs.example/"), [](auto& r) { r.no_opener = true; }),
       system_handler},
      {"noopener script to the app's origin",
       with(by_script("https://app.example/doc"), [](auto& r) { r.no_opener = true; }), app_window},
      {"_blank link to the app's origin", by_link("https://APP.example:443/notebook/1"),
       app_window},
      {"_blank link to another origin", by_link("https://example.org/help"), system_handler},
      {"_blank link to the app's host on another port", by_link("https://app.example:8443/"),
       system_handler},
      {"_blank link to the app's host over http", by_link("http://app.example/"), system_handler},
      {"link from a pop-up to another origin",
       with(by_link("https://example.org/privacy", kProviderPage),
            [](auto& r) { r.opener_depth = 1; }),
       system_handler},
      {"blank link", by_link("about:blank"), nothing},
      {"mailto link", by_link("mailto:someone@example.org"), system_handler},
      {"tel by script", by_script("tel:+15551234"), system_handler},
      {"script of a page outside the app to another origin",
       by_script("https://login.provider.example/", "https://elsewhere.example/"), system_handler},
      {"script of a page outside the app to the app",
       by_script("https://app.example/x", "https://elsewhere.example/"), app_window},
      {"blank pop-up of a page outside the app", by_script("", "https://elsewhere.example/"),
       nothing},
      {"script of the local start page", by_script("https://login.provider.example/", private_page),
       system_handler},
      {"no gesture, script",
       with(by_script("https://login.provider.example/"), [](auto& r) { r.user_gesture = false; }),
       nothing},
      {"no gesture, link",
       with(by_link("https://example.org/"), [](auto& r) { r.user_gesture = false; }), nothing},
      {"no gesture, blank", with(by_script(""), [](auto& r) { r.user_gesture = false; }), nothing},
      {"private origin", by_script(private_page), nothing},
      {"private origin by link", by_link(private_page), nothing},
      {"channel", by_script(channel_call), nothing},
      {"file", by_script("file:///etc/passwd"), nothing},
      {"javascript", by_link("javascript:alert(1)"), nothing},
      {"data", by_script("data:text/html,<p>x"), nothing},
      {"blob", by_script("blob:https://app.example/1234"), nothing},
      {"ftp", by_link("ftp://files.example/x"), nothing},
      {"no scheme", by_script("/relative/path"), nothing},
      // The engine cannot tell a link from a script: the browser's pop-up rule.
      {"untold, sized sign-in pop-up to another origin",
       untold("https://login.provider.example/auth", true), app_popup},
      {"untold, sized pop-up of the app's own origin", untold("https://app.example/x", true),
       app_popup},
      {"untold, blank pop-up", untold("", false), app_popup},
      {"untold, about:blank pop-up", untold("about:blank", false), app_popup},
      {"untold, no features, another origin (a _blank link)",
       untold("https://example.org/help", false), system_handler},
      {"untold, no features, the app's origin", untold("https://app.example/notebook/1", false),
       app_window},
      {"untold, sized, from a page outside the app",
       untold("https://login.provider.example/", true, "https://ads.example/frame"),
       system_handler},
      {"untold, blank, from a page outside the app", untold("", false, "https://ads.example/frame"),
       nothing},
      {"untold, mailto", untold("mailto:a@b.example", false), system_handler},
      {"untold, no gesture",
       with(untold("https://login.provider.example/", true),
            [](auto& r) { r.user_gesture = false; }),
       nothing},
  };
  for (const Row& row : rows) {
    // No app windows are open yet, so the limit on their number plays no part here.
    EXPECT_EQ(decide_new_window(row.request, kApp, 0), row.expected) << row.what;
  }
}

// Each address is another spelling of a host the program serves itself: a trailing dot, an escaped
// letter (%6E is "n"), a user name, the default port, capitals, or https in place of http.
// Comparing plain text would miss these.
TEST(NewWindowPolicy, NoFormOfTheProgramsOwnHostsOpensOrLeaves) {
  // The second origin ends in a slash and the first does not; both forms must be recognized.
  const OwnOrigins windows{"http://nib.localhost", "http://nib-ipc.localhost/"};
  const OwnOrigins linux_hosts{"nib://localhost", "nib-ipc://localhost/"};
  for (const char* address :
       {"http://nib.localhost/", "http://nib.localhost./", "http://%6Eib.localhost/",
        "HTTP://NIB.LOCALHOST:80/", "http://x@nib.localhost/", "https://nib.localhost/",
        "https://nib.localhost./index.html", "http://nib-ipc.localhost./plugin%3Aapp%7Cname",
        "http://%6Eib-ipc.localhost/", "https://nib-ipc.localhost/"}) {
    // All ways of asking are tried, because each would otherwise lead somewhere: a link to a host
    // not known as the program's own would go to the system's handler.
    for (const auto& request : {by_script(address), by_link(address), untold(address, false),
                                by_script(address, "https://elsewhere.example/")}) {
      EXPECT_EQ(decide_new_window(request, kApp, 0, windows), nothing) << address;
    }
  }
  for (const char* address :
       {"nib://localhost/", "nib://localhost./", "nib://%6Cocalhost/", "NIB-IPC://LOCALHOST/x"}) {
    EXPECT_EQ(decide_new_window(by_script(address), kApp, 0, linux_hosts), nothing) << address;
  }
  // Another host that merely starts like an own one is a web address like any other.
  EXPECT_EQ(decide_new_window(by_link("http://nib.localhost.example/"), kApp, 0, windows),
            system_handler);
}

// With an empty app origin no opener belongs to the app and no target matches it, so web addresses
// fall to the system's handler. A blank request has no address to hand over and ends in nothing.
TEST(NewWindowPolicy, WithoutAnAppOriginNothingOpensInTheApp) {
  EXPECT_EQ(decide_new_window(by_script("https://login.provider.example/"), "", 0), system_handler);
  EXPECT_EQ(decide_new_window(by_link("https://app.example/"), "", 0), system_handler);
  EXPECT_EQ(decide_new_window(by_script(""), "", 0), nothing);
}

TEST(NewWindowPolicy, AppWindowsStopAtEightOpenAndThreeDeep) {
  const NewWindowRequest popup = by_script("https://login.provider.example/");
  const NewWindowRequest second = by_link("https://app.example/doc");
  // With seven windows open the eighth still fits. With eight open the request is dropped, and is
  // not passed to the system's handler instead.
  EXPECT_EQ(decide_new_window(popup, kApp, kMaxAppWindows - 1), app_popup);
  EXPECT_EQ(decide_new_window(popup, kApp, kMaxAppWindows), nothing);
  // The limit covers app windows opened by links as well as pop-ups.
  EXPECT_EQ(decide_new_window(second, kApp, kMaxAppWindows), nothing);
  // Limits hold app windows only: the system's handler is no window of ours.
  EXPECT_EQ(decide_new_window(by_link("https://example.org/"), kApp, kMaxAppWindows),
            system_handler);

  auto nested = [&](std::size_t depth) {
    // popup is copied for each depth, so one check does not affect the next.
    return with(popup, [depth](auto& r) { r.opener_depth = depth; });
  };
  // An opener at depth 2 may open a window at depth 3; an opener already at depth 3 may not open
  // another.
  EXPECT_EQ(decide_new_window(nested(kMaxAppWindowDepth - 1), kApp, 0), app_popup);
  EXPECT_EQ(decide_new_window(nested(kMaxAppWindowDepth), kApp, 0), nothing);
  // The checks above use the constants and would pass with other values, so the numbers themselves
  // are pinned here.
  EXPECT_EQ(kMaxAppWindows, 8U);
  EXPECT_EQ(kMaxAppWindowDepth, 3U);
}

TEST(WebOrigin, SchemeHostAndUnusualPort) {
  // Path, query and fragment are dropped, the letters become small, and the port goes only if it
  // is the scheme's default: 443 for https, 80 for http. Port 80 under https therefore stays.
  EXPECT_EQ(web_origin("HTTPS://App.Example:443/a?b#c"), "https://app.example");
  EXPECT_EQ(web_origin("http://127.0.0.1:47631/x"), "http://127.0.0.1:47631");
  EXPECT_EQ(web_origin("http://a.example:80"), "http://a.example");
  EXPECT_EQ(web_origin("https://a.example:80/"), "https://a.example:80");
  for (const char* none : {"", "about:blank", "mailto:x@y", "nib://localhost/", "https:///x",
                           "file:///etc", "https//a"}) {
    EXPECT_FALSE(web_origin(none)) << none;
  }
}

}  // namespace
}  // namespace nib
