/*
 * Checks which address a window should connect to ahead of time, given its start address and the
 * hosted app's origin. An address comes back only when the start is a page of the private origin
 * and the app's origin is a usable http or https one; otherwise the text is empty.
 */
#include "nib/shell/connection_warm_up.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "nib/shell/private_origin.h"

namespace nib {
namespace {

TEST(ConnectionWarmUp, OnlyAStartPageOfThePrivateOriginWarmsTheHostedOrigin) {
  const std::string start_page = std::string(kPrivateOrigin) + "/index.html";
  // The channel is no page, so a start address under it must warm nothing.
  const std::string channel = std::string(web::kChannelAddress) + "x";
  struct Case {
    std::string start;
    std::string_view app_origin;
    const char* warmed;
  };
  const Case cases[] = {
      {start_page, "https://app.example.com", "https://app.example.com/"},
      {start_page, "HTTPS://App.Example.com:443", "https://app.example.com/"},
      {start_page, "https://app.example.com:8443", "https://app.example.com:8443/"},
      {start_page, "http://127.0.0.1:8765", "http://127.0.0.1:8765/"},
      // No hosted app, or an origin that is none.
      {start_page, "", ""},
      {start_page, "app.example.com", ""},
      {start_page, "ftp://app.example.com", ""},
      {start_page, "javascript:alert(1)", ""},
      {start_page, kPrivateOrigin, ""},
      // A window that starts anywhere but the private origin goes there itself.
      {"https://app.example.com/", "https://app.example.com", ""},
      {"about:blank", "https://app.example.com", ""},
      {channel, "https://app.example.com", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warm_up_address(c.start, c.app_origin), c.warmed) << c.start << " " << c.app_origin;
  }
}

}  // namespace
}  // namespace nib
