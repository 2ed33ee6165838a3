#include "nib/shell/top_navigation.h"

#include <gtest/gtest.h>

#include <string>

namespace nib {
namespace {

constexpr OwnOrigins kWindows{"http://nib.localhost", "http://nib-ipc.localhost/"};
constexpr OwnOrigins kLinux{"nib://localhost", "nib-ipc://localhost/"};

TEST(TopNavigation, SchemesOutsideTheDocumentSchemesNeverLoad) {
  constexpr auto kLoad = TopNavigation::load;
  constexpr auto kRefuse = TopNavigation::refuse;
  constexpr auto kHandler = TopNavigation::system_handler;
  struct Case {
    const char* address;
    bool gesture;
    TopNavigation windows;
    TopNavigation on_linux;
  };
  const Case cases[] = {
      {"https://app.example/next", false, kLoad, kLoad},
      {"HTTP://app.example/", true, kLoad, kLoad},
      {"about:blank", false, kLoad, kLoad},
      {"data:text/html,x", false, kLoad, kLoad},
      {"blob:https://app.example/1f2e", false, kLoad, kLoad},
      // A click on a mail or phone link leaves the page and reaches the handler; a page cannot
      // start the handler by itself.
      {"tel:+15550100", true, kHandler, kHandler},
      {"MailTo:a@b.example", true, kHandler, kHandler},
      {"tel:+15550100", false, kRefuse, kRefuse},
      // Other schemes: never the engine's external-launch prompt or its error page.
      {"ms-settings:privacy", true, kRefuse, kRefuse},
      {"search-ms:query=x", true, kRefuse, kRefuse},
      {"someapp://open?x", true, kRefuse, kRefuse},
      {"file:///etc/passwd", true, kRefuse, kRefuse},
      {"ftp://files.example/", true, kRefuse, kRefuse},
      {"", true, kRefuse, kRefuse},
      {"no-scheme-at-all", true, kRefuse, kRefuse},
      // The program's own schemes: each platform's are its own; the channel never loads.
      {"nib://localhost/index.html", false, kRefuse, kLoad},
      {"nib-ipc://localhost/x", true, kRefuse, kRefuse},
      {"http://nib-ipc.localhost/x", true, kRefuse, kLoad},
      {"https://nib.localhost/index.html", false, kRefuse, kLoad},
  };
  for (const Case& c : cases) {
    TopNavigationRequest request{c.address, "https://app.example/", true, c.gesture};
    EXPECT_EQ(decide_top_navigation(request, kWindows), c.windows) << c.address << " (Windows)";
    EXPECT_EQ(decide_top_navigation(request, kLinux), c.on_linux) << c.address << " (Linux)";
  }
}

TEST(TopNavigation, ThePrivateOriginStaysTheProgramsOwn) {
  const TopNavigationRequest from_remote{"http://nib.localhost/index.html", "https://app.example/",
                                         false, true};
  EXPECT_EQ(decide_top_navigation(from_remote, kWindows), TopNavigation::refuse);
  TopNavigationRequest start = from_remote;
  start.programs_own = true;
  start.top_address = "";
  EXPECT_EQ(decide_top_navigation(start, kWindows), TopNavigation::load);
}

}  // namespace
}  // namespace nib
