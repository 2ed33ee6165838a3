// libFuzzer target: any request address, however malformed, is answered with a well-formed
// response drawn from a fixture table of the fuzzer's own. Aborts (a finding) when it is not.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "nib/assets/serve_asset.h"
#include "nib/assets/serving_texts.h"
#include "tests/assets/owned_asset_table.h"

namespace {

constexpr std::string_view kOrigin = "nib://localhost";

struct FixtureFile {
  std::string_view key;
  std::string_view content_type;
  std::string_view text;
};

// A start page and the kinds of files next to it: one of each content-type family.
constexpr std::array<FixtureFile, 4> kFiles{{
    {"/index.html", "text/html",
     "<!doctype html><html><head><link rel=stylesheet href=app.css></head>"
     "<body><script src=app.js></script></body></html>"},
    {"/app.js", "text/javascript", "document.body.append('fixture');\n"},
    {"/app.css", "text/css", "body { margin: 0; }\n"},
    {"/logo.svg", "image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
}};

const nib::testing::OwnedAssetTable& fixture_table() {
  static const nib::testing::OwnedAssetTable table([] {
    std::vector<nib::testing::OwnedAssetTable::Entry> entries;
    for (const FixtureFile& file : kFiles) {
      entries.push_back({std::string(file.key), nib::testing::brotli_stream_of(file.text)});
    }
    return entries;
  }());
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const nib::AssetResponse response = nib::serve_asset(fixture_table().table(), request, kOrigin);

  // The start page always exists, so every request is answered with one of the files.
  fuzz::require(response.status == 200, "status is not 200");
  fuzz::require(response.headers.size() == 2, "not exactly two headers");
  fuzz::require(response.headers[0].first == nib::content_type_header,
                "first header not content-type");
  fuzz::require(response.headers[1].first == nib::allow_origin_header &&
                    response.headers[1].second == kOrigin,
                "missing or wrong Access-Control-Allow-Origin");
  // A known content type (it follows the requested name, so a missing "x.svg" gets the start
  // page as image/svg+xml), and a body that is a file of the table as the table gives it back.
  const auto& type = response.headers[0].second;
  fuzz::require(std::any_of(kFiles.begin(), kFiles.end(),
                            [&](const FixtureFile& file) { return file.content_type == type; }),
                "unexpected content type");
  fuzz::require(std::any_of(kFiles.begin(), kFiles.end(),
                            [&](const FixtureFile& file) {
                              return fixture_table().table().find_asset(file.key) == response.body;
                            }),
                "body is not a file of the table");
  return 0;
}
