// libFuzzer target: any request address, however malformed, is answered with a well-formed
// response drawn from the embedded table. Aborts (a finding) when it is not.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frontend/embedded_assets.h"
#include "nib/assets/serve_asset.h"
#include "nib/assets/serving_texts.h"

namespace {

constexpr std::string_view origin = "nib://localhost";
constexpr std::array<std::string_view, 3> keys{"/index.html", "/assets/index-CWdgzgX7.js",
                                               "/assets/index-pSGieOOU.css"};
constexpr std::array<std::string_view, 4> content_types{"text/html", "text/javascript", "text/css",
                                                        "image/svg+xml"};

const std::vector<std::vector<std::uint8_t>>& table_bodies() {
  static const std::vector<std::vector<std::uint8_t>> bodies = [] {
    std::vector<std::vector<std::uint8_t>> decoded;
    decoded.reserve(keys.size());
    for (const std::string_view key : keys) {
      decoded.push_back(quillmere::embedded_assets().find_asset(key).value());
    }
    return decoded;
  }();
  return bodies;
}

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "malformed asset response: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const nib::AssetResponse response =
      nib::serve_asset(quillmere::embedded_assets(), request, origin);

  // The start page always exists, so every request is answered with one of the three files.
  require(response.status == 200, "status is not 200");
  require(response.headers.size() == 2, "not exactly two headers");
  require(response.headers[0].first == nib::content_type_header, "first header not content-type");
  require(std::find(content_types.begin(), content_types.end(), response.headers[0].second) !=
              content_types.end(),
          "unexpected content type");
  require(
      response.headers[1].first == nib::allow_origin_header && response.headers[1].second == origin,
      "missing or wrong Access-Control-Allow-Origin");
  const auto& bodies = table_bodies();
  require(std::find(bodies.begin(), bodies.end(), response.body) != bodies.end(),
          "body is not a file of the table");
  return 0;
}
