// Answers of the private origin served from the embedded table.
#include "nib/assets/serve_asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frontend/embedded_assets.h"
#include "tests/assets/owned_asset_table.h"

namespace {

constexpr std::string_view origin = "nib://localhost";
constexpr std::string_view start_page = "/index.html";
// This key and the stylesheet's must match entries of the embedded table exactly, hash part
// included; when the embedded file names change, these constants and the literal requests below
// must change too.
constexpr std::string_view module_script = "/assets/index-CWdgzgX7.js";
constexpr std::string_view stylesheet = "/assets/index-pSGieOOU.css";

// Names are compared byte for byte, so a caller must use the spelling the response stores, such as
// lower-case "content-type" but mixed-case "Access-Control-Allow-Origin". Nullopt means the header
// is absent.
std::optional<std::string> header(const nib::AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The key has to exist in the embedded table, because the lookup result is dereferenced directly.
std::vector<std::uint8_t> asset(std::string_view key) {
  return *quillmere::embedded_assets().find_asset(key);
}

// Passes no policy argument, so tests that go through here see the answer for an app without a
// configured content security policy.
nib::AssetResponse serve(std::string_view uri) {
  return nib::serve_asset(quillmere::embedded_assets(), uri, origin);
}

// Checks the response is a complete answer carrying the bytes of `served_key`.
void expect_served(const nib::AssetResponse& response, std::string_view served_key,
                   std::string_view content_type, std::string_view request) {
  EXPECT_EQ(response.status, 200) << request;
  EXPECT_EQ(response.body, asset(served_key)) << request << " should serve " << served_key;
  // Comparing the whole list fixes the order of the headers as well, and fails if any further
  // header appears.
  EXPECT_EQ(response.headers, (std::vector<std::pair<std::string, std::string>>{
                                  {"content-type", std::string(content_type)},
                                  {"Access-Control-Allow-Origin", std::string(origin)}}))
      << request;
}

// The key and the content type are separate because they can disagree: "/missing.svg" gets the
// bytes of the start page but the type of an SVG image.
struct ServingCase {
  std::string_view request;
  std::string_view served_key;
  std::string_view content_type;
};

TEST(ServeAsset, RequestsAreAnsweredFromTheTable) {
  // Rows that expect the start page for a path with ".." show that the segment is not resolved:
  // "/assets/../assets/index-pSGieOOU.css" would otherwise yield the stylesheet. A decoded NUL or
  // a stray "%" stays in the key in the same way, so the lookup misses and the last candidate
  // answers.
  const ServingCase cases[] = {
      {"nib://localhost", start_page, "text/html"},
      {"nib://localhost/", start_page, "text/html"},
      {"/", start_page, "text/html"},
      {"/index.html", start_page, "text/html"},
      {"nib://localhost/index.html/", start_page, "text/html"},
      {"nib://localhost/assets/index-CWdgzgX7.js", module_script, "text/javascript"},
      {"nib://localhost/assets/index-CWdgzgX7.js?x=1#top", module_script, "text/javascript"},
      {"/assets/index-CWdgzgX7%2Ejs", module_script, "text/javascript"},
      {"/assets/index-CWdgzgX7%2ejs", module_script, "text/javascript"},
      {"nib://localhost/assets/index-pSGieOOU.css", stylesheet, "text/css"},
      {"/assets//index-pSGieOOU.css", stylesheet, "text/css"},
      {"/assets/./index-pSGieOOU.css", stylesheet, "text/css"},
      {"/assets\\index-pSGieOOU.css", stylesheet, "text/css"},
      {"/assets/index-pSGieOOU.css/", stylesheet, "text/css"},
      // Not found: case matters, and the last candidate is the start page.
      {"/Assets/index-pSGieOOU.css", start_page, "text/html"},
      {"/index", start_page, "text/html"},
      {"/assets", start_page, "text/html"},
      {"/missing.css", start_page, "text/html"},      // the bytes' signature wins over ".css"
      {"/missing.svg", start_page, "image/svg+xml"},  // ".svg" skips the signature
      {"/missing.txt", start_page, "text/html"},
      {"/assets/../index.html", start_page, "text/html"},
      {"/assets/../assets/index-pSGieOOU.css", start_page, "text/html"},
      {"/%2e%2e/%2e%2e/etc/passwd", start_page, "text/html"},
      {"/assets/index-CWdgzgX7.js%00", start_page, "text/html"},
      {"/assets/index-CWdgzgX7.j%", start_page, "text/html"},
  };
  for (const ServingCase& c : cases) {
    expect_served(serve(c.request), c.served_key, c.content_type, c.request);
  }
}

TEST(ServeAsset, NoResponseCarriesAContentSecurityPolicy) {
  // "/x" is in no table entry, so the fallback to the start page is covered along with the direct
  // hits.
  for (const std::string_view request : std::initializer_list<std::string_view>{
           "/", "/index.html", module_script, stylesheet, "/x"}) {
    EXPECT_EQ(header(serve(request), "Content-Security-Policy"), std::nullopt) << request;
  }
}

// The requests mix NULs, overlong UTF-8, backslashes, foreign schemes and very long input.
// Whatever the path, the answer must be a 200 with the bytes of a known asset.
TEST(ServeAsset, HostileRequestsNeverLeaveTheTable) {
  constexpr std::size_t kilobyte = 1024;
  // The complete set of bodies a request may receive; the test does not care which of them it is.
  const std::vector<std::uint8_t> allowed[] = {asset(start_page), asset(module_script),
                                               asset(stylesheet)};
  // The first string needs its explicit length of 13, since a plain literal would end at the
  // embedded NUL and leave just "/".
  std::vector<std::string> requests = {
      std::string("/\0/index.html", 13),
      "/%00",
      "/%",
      "/%%%%",
      "/%C0%AF..%C0%AF..%C0%AFetc",
      "/%E0%80%AF",
      "/%FF%FE%FD",
      "/\xFF\xFE",
      "/..\\..\\..\\windows\\win.ini",
      "nib://evil.example/../../index.html",
      "file:///etc/passwd",
      "nib:",
      "?",
      "#",
      "%2F%2F%2F",
      std::string(64 * kilobyte, '/'),
      "/" + std::string(64 * kilobyte, 'a'),
      std::string(16 * kilobyte, '%') + "41",
  };
  std::string deep;
  // Builds 12,288 bytes of parent steps, without a leading slash, to exercise a path with
  // thousands of segments.
  for (int i = 0; i < 4096; ++i) deep += "../";
  requests.push_back(deep + "index.html");
  for (const std::string& request : requests) {
    const nib::AssetResponse response = serve(request);
    // Some requests are 64 KiB long, so failure messages show just the first 40 bytes.
    EXPECT_EQ(response.status, 200) << request.substr(0, 40);
    EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), response.body), std::end(allowed))
        << request.substr(0, 40);
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), std::string(origin));
  }
}

// The candidates are the path itself, the path plus ".html", the path plus "/index.html", and last
// "/index.html". "/guide" misses on the first two and is found as "/guide/index.html"; "/guide/"
// loses its slash first and ends at the same entry.
TEST(ServeAsset, FallsThroughCandidatesInOrder) {
  using nib::testing::brotli_stream_of;
  // "/docs" exists both as a page and as a folder so that the order of the candidates shows in the
  // result. "/broken.js" holds raw bytes that are not a Brotli stream.
  const nib::testing::OwnedAssetTable owned({
      {"/docs.html", brotli_stream_of("<p>docs page")},
      {"/docs/index.html", brotli_stream_of("<p>docs folder")},
      {"/guide/index.html", brotli_stream_of("<p>guide folder")},
      {"/broken.js", {0x00, 0x01, 0x02}},
      {"/index.html", brotli_stream_of("<p>start")},
      {"/bad.html", brotli_stream_of("<p>\xFF!")},
  });
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/docs", "<p>docs page"},  // p + ".html" comes before p + "/index.html"
      {"/guide", "<p>guide folder"},     {"/guide/", "<p>guide folder"},
      {"/broken.js", "<p>start"},         // undecodable counts as missing
      {"/bad.html", "<p>\xEF\xBF\xBD!"},  // HTML is sent as repaired UTF-8
  };
  for (const auto& [request, body] : cases) {
    const nib::AssetResponse response = nib::serve_asset(owned.table(), request, origin);
    EXPECT_EQ(response.status, 200) << request;
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), body) << request;
  }
}

// Without "/index.html" in the table even the last candidate fails. The message names the path
// after processing: the query and leading slash are gone and "%20" is a space.
TEST(ServeAsset, NothingFoundIsA500NamingTheRequestPath) {
  using nib::testing::brotli_stream_of;
  const nib::testing::OwnedAssetTable owned({{"/app.js", brotli_stream_of("1")}});
  // An origin other than the shared constant shows that the header repeats the argument, on a
  // failure too.
  const nib::AssetResponse response =
      nib::serve_asset(owned.table(), "nib://localhost/a%20b/c.css?q", "nib://x");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()), "asset not found: a b/c.css");
  EXPECT_EQ(response.headers,
            (std::vector<std::pair<std::string, std::string>>{
                {"content-type", "text/plain"}, {"Access-Control-Allow-Origin", "nib://x"}}));
}

// Hashes are added to the directive of their kind. If that directive is missing, it is created
// from the sources of default-src, because a style-src of its own replaces default-src for styles
// and would lose 'self'. With an empty policy there is nothing to copy, so each new directive
// holds just its hash.
TEST(ServeAsset, ConfiguredPolicyGetsTheHashesOnHtmlPagesOnly) {
  using nib::testing::brotli_stream_of;
  const nib::testing::OwnedAssetTable owned(
      {{"/index.html", brotli_stream_of("<p>")}, {"/app.js", brotli_stream_of("1")}},
      {{nib::PolicyHashKind::script_source, "'sha256-A='"},
       {nib::PolicyHashKind::style_source, "'sha256-B='"}});
  // The first policy also shows the normalising: "Script-Src" comes out in lower case, and the
  // uneven spacing around ";" becomes "; ".
  const std::pair<std::string_view, std::string_view> policies[] = {
      {"default-src 'self'; Script-Src 'self' ;img-src *",
       "default-src 'self'; script-src 'self' 'sha256-A='; img-src *; style-src 'self' "
       "'sha256-B='"},
      {"", "script-src 'sha256-A='; style-src 'sha256-B='"},
  };
  for (const auto& [policy, expected] : policies) {
    EXPECT_EQ(
        header(nib::serve_asset(owned.table(), "/", origin, policy), "Content-Security-Policy"),
        std::string(expected))
        << policy;
    // The same table and policy with a script as the answer: the hashes and the policy belong to
    // HTML pages, so the header must be absent.
    EXPECT_EQ(header(nib::serve_asset(owned.table(), "/app.js", origin, policy),
                     "Content-Security-Policy"),
              std::nullopt);
  }
}

}  // namespace
