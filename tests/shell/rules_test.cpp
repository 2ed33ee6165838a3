// Small portable rules of the framework, each as a table.
#include <gtest/gtest.h>

#include "nib/gtk/webkit/browser_arguments.h"
#include "nib/shell/call_origin.h"
#include "nib/shell/channel_script.h"
#include "nib/shell/new_window_policy.h"
#include "nib/shell/start_address.h"
#include "nib/shell/window_registry.h"
#include "nib/text/ascii_case.h"
#include "nib/text/utf8.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZChange) {
  // The bytes beside 'A' and 'Z' and every byte of a UTF-8 sequence ("Ä", "ß") stay as they are.
  EXPECT_EQ(ascii_lower("@AZ[`az{"), "@az[`az{");
  // "Ä" is the bytes C3 84 and "ß" is C3 9F, all outside 41 to 5A, so only the B changes. Lowering
  // by a Latin-1 table would turn C3 into E3 and break the sequence.
  EXPECT_EQ(ascii_lower("\u00C4Bc\u00DF-9"), "\u00C4bc\u00DF-9");
  EXPECT_TRUE(equals_ignoring_ascii_case("FiLe:", "file:"));
  EXPECT_FALSE(equals_ignoring_ascii_case("file", "file:"));
  EXPECT_FALSE(equals_ignoring_ascii_case("\u00C4", "\u00E4"));  // "Ä" is not "ä" here
}

TEST(CallOrigin, OnlyTheEngineSetOriginAttributesACall) {
  EXPECT_EQ(call_origin("nib://localhost")->kind, acl::OriginKind::local);
  const auto remote = call_origin("https://app.example");
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->kind, acl::OriginKind::remote);
  EXPECT_EQ(remote->url, "https://app.example");
  // Near misses of the private origin are remote.
  for (const char* origin : {"nib://localhost:1", "nib://LOCALHOST", "nib://localhost/"}) {
    // The private origin is matched as an exact string, so a port, upper case or a trailing slash
    // is enough to make the call remote instead of local.
    EXPECT_EQ(call_origin(origin)->kind, acl::OriginKind::remote) << origin;
  }
  // No origin, an empty one and "null" give no result at all, not a remote one. Browsers write
  // "null" for opaque origins, such as that of a sandboxed frame, so it identifies no caller.
  EXPECT_FALSE(call_origin(std::nullopt));
  EXPECT_FALSE(call_origin(""));
  EXPECT_FALSE(call_origin("null"));
}

TEST(Utf8, WellFormedOnly) {
  // Besides the empty text, these cover sequences of one, two, three and four bytes.
  for (const char* good : {"", "plain", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"}) {
    EXPECT_TRUE(is_valid_utf8(good)) << good;
  }
  // In order: a byte that UTF-8 never uses, a lone continuation byte, a cut sequence, two overlong
  // spellings of "/", the surrogate U+D800, U+110000 just past the last code point, and another
  // cut sequence. Overlong forms must fail, or a search for "/" in the bytes would miss them.
  for (const char* bad : {"\xff", "\x80", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80",
                          "\xf4\x90\x80\x80", "\xe2\x82"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << ::testing::PrintToString(bad);
  }
}

TEST(NewWindowPolicy, WebMailAndPhoneAddressesGoToTheSystem) {
  for (const char* url :
       {"http://a", "https://a/b", "mailto:x@y", "tel:1", "HTTPS://A", "MailTo:x@y", "Tel:1"}) {
    EXPECT_TRUE(hand_new_window_to_system(url)) << url;
  }
  // The near misses show that the scheme is matched whole: "httpx" only begins like http, "mailto"
  // has no colon, and a leading space or digit is not skipped.
  for (const char* url : {"", "about:blank", "file:///etc", "javascript:x", "nib://localhost/",
                          "data:text/html,x", "httpx://a", "mailto", " http://a", "1http://a"}) {
    EXPECT_FALSE(hand_new_window_to_system(url)) << url;
  }
}

TEST(ChannelScript, CallsTheChannelAddressOfTheCppSide) {
  EXPECT_NE(channel_script().find("'nib-ipc://localhost/' + encode("), std::string_view::npos);
  // A marker left in the text would mean that a value was never put into the script.
  EXPECT_EQ(channel_script().find("@NIB_"), std::string_view::npos);
}

TEST(StartAddress, AppPathsLiveAtThePrivateOrigin) {
  EXPECT_EQ(start_address(AppPath{"index.html"}), "nib://localhost/index.html");
  // A leading slash in the path is not doubled: both spellings give one slash after the host.
  EXPECT_EQ(start_address(AppPath{"/nested/page.html"}), "nib://localhost/nested/page.html");
  EXPECT_EQ(start_address(ExternalUrl{"https://example.org/x"}), "https://example.org/x");
}

TEST(BrowserArguments, DefaultsOrExactlyTheGivenArguments) {
  WindowDefinition definition;
  auto options = gtk::engine_options(definition);
  EXPECT_TRUE(options.autoplay_without_gesture);
  EXPECT_FALSE(options.proxy);

  definition.proxy_url = ProxyUrl{ProxyUrl::Kind::socks5, "proxy.lan", 1080};
  EXPECT_EQ(gtk::engine_options(definition).proxy, "socks5://proxy.lan:1080");

  // The proxy_url set above stays in the definition from here on. Given arguments replace the
  // defaults as a whole, so autoplay is off because this string does not ask for it.
  definition.additional_browser_args = "--disable-features=msWebOOUI --proxy-server=http://p:3128";
  options = gtk::engine_options(definition);
  EXPECT_FALSE(options.autoplay_without_gesture);
  EXPECT_EQ(options.proxy, "http://p:3128");  // the definition's own proxy is not added

  // These arguments name no proxy, and the result has none although proxy_url is still set: the
  // definition's fields do not fill gaps in given arguments.
  definition.additional_browser_args = "--autoplay-policy=no-user-gesture-required";
  options = gtk::engine_options(definition);
  EXPECT_TRUE(options.autoplay_without_gesture);
  EXPECT_FALSE(options.proxy);
}

TEST(WindowRegistry, WebviewWindowsHoldOnlyWebviewsOfTheirOwnLabel) {
  WindowRegistry windows;
  // The first argument labels the window and the list labels its webviews. find_webview_window
  // needs a window with a single webview whose label equals the window's, compared with case;
  // find_webview goes by the webview's label alone.
  windows.add("main", {"main"}, std::make_unique<testing::FakeWindow>());
  windows.add("shell", {"view"}, std::make_unique<testing::FakeWindow>());
  windows.add("mixed", {"mixed", "extra"}, std::make_unique<testing::FakeWindow>());

  EXPECT_EQ(windows.find_webview_window("main")->window_label, "main");
  EXPECT_FALSE(windows.find_webview_window("Main"));
  EXPECT_FALSE(windows.find_webview_window("view"));   // its window is labelled "shell"
  EXPECT_FALSE(windows.find_webview_window("mixed"));  // its window also holds "extra"
  EXPECT_EQ(windows.find_webview("extra")->window_label, "mixed");
}

}  // namespace
}  // namespace nib
