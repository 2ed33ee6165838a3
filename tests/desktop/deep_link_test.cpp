/*
 * Checks how an argument handed to the app becomes an address on one fixed web origin.
 * link_address has three outcomes, and each test covers one: a usable link keeps its path, query
 * and fragment behind the origin, a link of the scheme that breaks a rule gives the origin's root,
 * and anything else gives nullopt. A caller can therefore tell "open the start page" from "this
 * was no link".
 */
#include "nib/desktop/deep_link.h"

#include <gtest/gtest.h>

#include <string>

namespace nib {
namespace {

constexpr std::string_view kScheme = "ledgerlark";
constexpr std::string_view kOrigin = "https://app.example:8443";
constexpr std::string_view kRoot = "https://app.example:8443/";

TEST(DeepLink, PathQueryAndFragmentMoveOntoTheHostedOrigin) {
  struct Case {
    std::string link;
    std::string address;
  };
  // The scheme matches in any letter case, and zero to three slashes after the colon lead to the
  // same path. Accepted escapes are carried over undecoded: if %26 became an ampersand, it would
  // split the query value in two.
  const Case cases[] = {
      {"ledgerlark://invoice/42?tab=notes#top", "/invoice/42?tab=notes#top"},
      {"LedgerLark://invoice/42", "/invoice/42"},
      {"ledgerlark:///invoice/42", "/invoice/42"},
      {"ledgerlark:invoice/42", "/invoice/42"},
      {"ledgerlark:/invoice", "/invoice"},
      // An empty path before a query or fragment (the address parser once aborted on these).
      {"ledgerlark:?tab=notes", "/?tab=notes"},
      {"ledgerlark:#top", "/#top"},
      {"ledgerlark://invoice/a%20b?q=x%26y", "/invoice/a%20b?q=x%26y"},
      {"ledgerlark://invoice?next=https://elsewhere.example/",
       "/invoice?next=https://elsewhere.example/"},
      // A quote could end the script text the address stands in.
      {"ledgerlark://it's/x", "/it%27s/x"},
      // A name where a host would be is only the path's first segment.
      {"ledgerlark://evil.example/x", "/evil.example/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link_address(c.link, kScheme, kOrigin), std::string(kOrigin) + c.address) << c.link;
  }
}

TEST(DeepLink, LinksThatTryToLeaveTheHostedOriginOpenItsRoot) {
  // Two slashes at the start of a path can be read as the start of another host, and web address
  // parsers take a backslash for a slash, so both are refused in plain and escaped form. %252f is
  // refused too, since decoding it twice yields a slash. The last link exceeds the length limit by
  // its prefix alone.
  const std::string hostile[] = {
      "ledgerlark://user@evil.example/x",
      "ledgerlark://user:pw@invoice/x",
      "ledgerlark://invoice:99/x",
      "ledgerlark://127.0.0.1/x",
      "ledgerlark://[::1]/x",
      "ledgerlark:////evil.example/x",
      "ledgerlark://invoice//evil.example",
      "ledgerlark://invoice/%2f%2fevil.example",
      "ledgerlark://invoice/%2F%2Fevil.example",
      "ledgerlark://invoice/%5cevil.example",
      "ledgerlark://invoice/%252f",
      "ledgerlark://invoice\\evil.example",
      "ledgerlark:/\\evil.example",
      "ledgerlark://invoice/../../x",
      "ledgerlark://invoice/%2e%2e/x",
      "ledgerlark://invoice/x\n",
      "ledgerlark://invoice/x\ty",
      "ledgerlark://invoice/%0aSet-Cookie",
      "ledgerlark://invoice/%7f",
      "ledgerlark://invoice/caf\xc3\xa9",
      "ledgerlark://in%76oice/x",
      "ledgerlark://invoice/x?%00",
      "ledgerlark://invoice/ x",
      "ledgerlark://invoice/\"x",
      "ledgerlark://invoice/%",
      "ledgerlark:",
      "ledgerlark://",
      "ledgerlark://invoice/" + std::string(kMaxLinkLength, 'a'),
  };
  for (const std::string& link : hostile) {
    EXPECT_EQ(link_address(link, kScheme, kOrigin), kRoot) << link;
  }
}

TEST(DeepLink, ArgumentsThatAreNotLinksOfTheSchemeAreIgnored) {
  const std::string_view others[] = {
      "",
      "ledgerlark",
      "ledgerlarkx://invoice",
      "https://evil.example/",
      "--disable-web-security",
      "/etc/passwd",
      "javascript:alert(1)",
      " ledgerlark://invoice",
  };
  for (const std::string_view argument : others) {
    EXPECT_EQ(link_address(argument, kScheme, kOrigin), std::nullopt) << argument;
  }
  // An empty scheme matches nothing, not even a well-formed link.
  EXPECT_EQ(link_address("ledgerlark://invoice", "", kOrigin), std::nullopt);
}

}  // namespace
}  // namespace nib
