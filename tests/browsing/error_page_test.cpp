/*
 * Checks the HTML built for a page that failed to load, and the address helpers behind it. A
 * failure kind, the address, a detail text and a background colour go in as one value, and the
 * tests search the returned string for headings, colours and attributes instead of parsing it. The
 * address appears in two shortened forms, one shown in small print and one carried by the Retry
 * button in data-address, and each has its own rule for addresses that are too long.
 */
#include "nib/browsing/error_page.h"

#include <gtest/gtest.h>

#include "nib/browsing/load_failure.h"
#include "nib/browsing/local_server.h"

namespace nib {
namespace {

TEST(LoadFailure, RetryOnlyWebAddresses) {
  EXPECT_EQ(retry_address("https://app.example/a?b#c"), "https://app.example/a?b#c");
  EXPECT_EQ(retry_address("HTTP://127.0.0.1:47631"), "HTTP://127.0.0.1:47631");
  for (const char* address : {"", "nib://localhost/.nib/error", "about:blank", "file:///x",
                              "javascript:alert(1)", "https:", "https://", "data:,x"}) {
    EXPECT_FALSE(retry_address(address)) << address;
  }
}

TEST(ErrorPage, OutsideTextIsEscapedEverywhere) {
  const std::string hostile = "https://x/\"><script>alert('a')</script>&";
  const std::string html = error_page_html(
      {PageFailure::no_connection, hostile, "<img src=x onerror=alert(1)>", Color{}});
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  // The escaped address has to be present, so a page that simply dropped the address would not
  // pass.
  EXPECT_NE(html.find(escape_html(hostile)), std::string::npos);
  EXPECT_EQ(escape_html("<a href=\"x\">'&'</a>"),
            "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  // Only the page's own inline script and style run; nothing loads from elsewhere.
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

// The text colour follows the background: #1f1f1f on the two light ones, #f2f2f2 on the two dark
// ones. Only the two failures that a returning network or server can end are marked as waiting; a
// refused certificate and a crashed page are not.
TEST(ErrorPage, WordsColoursAndRetryByKind) {
  struct Case {
    PageFailure failure;
    Color background;
    const char* heading;
    const char* text_colour;
    bool waits_for_server;
  };
  const Case cases[] = {
      {PageFailure::no_connection, {255, 255, 255, 255}, "No connection", "#1f1f1f", true},
      {PageFailure::site_not_found, {24, 24, 27, 255}, "Site not found", "#f2f2f2", true},
      {PageFailure::secure_connection_failed,
       {250, 250, 250, 255},
       "Secure connection failed",
       "#1f1f1f",
       false},
      {PageFailure::page_crashed, {0, 0, 0, 255}, "The page stopped working", "#f2f2f2", false},
  };
  for (const Case& c : cases) {
    const std::string html =
        error_page_html({c.failure, "https://a.example", "detail", c.background});
    SCOPED_TRACE(c.heading);
    EXPECT_NE(html.find(std::string("<h1>") + c.heading + "</h1>"), std::string::npos);
    EXPECT_NE(html.find(std::string("color: ") + c.text_colour), std::string::npos);
    char background[32];
    // Two digits per channel keep the zeros: {24, 24, 27} gives #18181b and {0, 0, 0} gives
    // #000000. The text takes 19 characters and a terminator, so it fits the buffer.
    std::snprintf(background, sizeof background, "background: #%02x%02x%02x", c.background.red,
                  c.background.green, c.background.blue);
    EXPECT_NE(html.find(background), std::string::npos);
    EXPECT_NE(html.find("data-address=\"https://a.example\">Retry</button>"), std::string::npos);
    EXPECT_NE(html.find(std::string("data-wait-for-server=\"") +
                        (c.waits_for_server ? "yes" : "no") + "\""),
              std::string::npos);
    // No way past a certificate, or anywhere but the address, is offered.
    EXPECT_EQ(html.find("<a "), std::string::npos);
    EXPECT_EQ(html.find("<form"), std::string::npos);
  }
}

TEST(ErrorPage, ServerOnThisComputerOrTheLocalNetwork) {
  struct Case {
    const char* address;
    bool local;
  };
  const Case cases[] = {
      {"http://127.0.0.1:47631/", true},
      {"https://127.8.9.10/", true},
      {"https://localhost:8888/tree", true},
      {"https://notes.LOCALHOST/", true},
      {"https://nas.local./", true},
      {"https://10.0.0.5/", true},
      {"https://172.16.0.1/", true},
      {"https://172.31.255.255/", true},
      {"https://172.32.0.1/", false},
      {"https://192.168.1.20:9091/", true},
      {"https://169.254.10.1/", true},
      {"https://[::1]:8080/", true},
      {"https://[fd12:3456::1]/", true},
      {"https://[fe80::1]/", true},
      {"https://[::ffff:192.168.0.1]/", true},
      {"https://[2001:db8::1]/", false},
      {"https://app.example.com/", false},
      {"https://localhost.example.com/", false},
      {"https://8.8.8.8/", false},
      {"not an address", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(on_local_server(c.address), c.local) << c.address;
  }
  // The page says so for the failures that leave the user waiting for the server.
  const std::string local = error_page_html(
      {PageFailure::no_connection, "http://127.0.0.1:1/", "", {255, 255, 255, 255}});
  EXPECT_NE(local.find("<h1>Server not reachable</h1>"), std::string::npos);
  EXPECT_EQ(local.find("internet"), std::string::npos);
  const std::string remote = error_page_html(
      {PageFailure::no_connection, "https://app.example.com/", "", {255, 255, 255, 255}});
  EXPECT_NE(remote.find("Check your internet connection"), std::string::npos);
  // A failed secure connection keeps its own heading even for a local server.
  const std::string secure = error_page_html(
      {PageFailure::secure_connection_failed, "https://localhost/", "", {255, 255, 255, 255}});
  EXPECT_NE(secure.find("<h1>Secure connection failed</h1>"), std::string::npos);
}

// How often `part` occurs in `text`.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

TEST(ErrorPage, CarriesAtMostAboutTwoKilobytesOfTheAddress) {
  // 225 KB of characters HTML escapes: today's engines refuse a page past 2 MB.
  const std::string huge = "https://user@app.example:8443/?" + std::string(230000, '&');
  const std::string html = error_page_html({PageFailure::no_connection, huge, "", Color{}});
  EXPECT_LT(html.size(), 24u * 1024u);
  // Had the Retry attribute repeated the shown text, the entities would add up over both places;
  // it holds just the site.
  EXPECT_LE(count(html, "&amp;"), kErrorPageAddressLimit);
  // The small print names the address's start and says it goes on; Retry goes to its site.
  EXPECT_NE(html.find("https://user@app.example:8443/?&amp;&amp;"), std::string::npos);
  // The ellipsis follows a complete entity. Cutting after escaping could leave a fragment such as
  // "&am" instead.
  EXPECT_NE(html.find("&amp;\u2026</span>"), std::string::npos);
  // The retry address keeps scheme, host and port but drops the user name, path and query.
  EXPECT_NE(html.find("data-address=\"https://app.example:8443/\""), std::string::npos);

  struct Case {
    std::string address;
    std::string shown;
    std::string retry;
  };
  const std::string fits = "https://a.example/" + std::string(kErrorPageAddressLimit - 18, 'x');
  const std::string over = fits + "y";
  // Cut between whole characters: "é" is two bytes, and the cut falls between them.
  const std::string accented =
      "https://a.example/" + std::string(kErrorPageAddressLimit - 3 - 18 - 1, 'x') + "\u00e9zzz";
  // These are UTF-8 continuation bytes with no lead byte. Stepping back to the start of a
  // character must stop soon, or it would eat the address back to its slash.
  const std::string stray = "https://a.example/" + std::string(kErrorPageAddressLimit, '\x80');
  const Case cases[] = {
      {fits, fits, fits},
      {over, fits.substr(0, kErrorPageAddressLimit - 3) + "\u2026", "https://a.example/"},
      {accented, accented.substr(0, kErrorPageAddressLimit - 4) + "\u2026", "https://a.example/"},
      {stray, stray.substr(0, kErrorPageAddressLimit - 3) + "\u2026", "https://a.example/"},
      {"https://a.example#" + std::string(3000, 'f'), "", "https://a.example/"},
      {"https://" + std::string(3000, 'h') + ".example/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.substr(0, 40));
    const std::string shown = error_page_shown_address(c.address);
    EXPECT_LE(shown.size(), kErrorPageAddressLimit);
    // An empty expectation means that only the length of the shown text is checked.
    if (!c.shown.empty()) {
      EXPECT_EQ(shown, c.shown);
    }
    EXPECT_EQ(error_page_retry_address(c.address), c.retry);
  }
  // With no site to retry, Retry does nothing rather than load a cut address.
  const std::string no_site =
      error_page_html({PageFailure::no_connection, cases[5].address, "", Color{}});
  EXPECT_NE(no_site.find("data-address=\"\""), std::string::npos);
}

}  // namespace
}  // namespace nib
