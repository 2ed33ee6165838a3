/*
 * Answers a request from the asset table: the address becomes a path, the path a list of candidate
 * keys, and the first asset found becomes the body. The content type follows from the bytes and
 * the requested path, while the key that was found decides whether the body is treated as a page,
 * with its text repaired and the policy header added.
 */
#include "nib/assets/serve_asset.h"

#include <optional>
#include <string>

#include "nib/assets/content_security_policy.h"
#include "nib/assets/content_sniffer.h"
#include "nib/assets/content_types.h"
#include "nib/assets/request_path.h"
#include "nib/assets/serving_texts.h"
#include "nib/text/utf8.h"

namespace nib {
namespace {

struct FoundAsset {
  std::string key;
  std::vector<std::uint8_t> bytes;
};

// For "about" the keys are "/about", "/about.html", "/about/index.html" and the start page. An
// unknown path thus gets the start page with status 200, and nothing is found only if the table
// lacks that page too.
std::optional<FoundAsset> find_first(const AssetTable& table, const std::string& path) {
  const auto attempt = [&table](std::string key) -> std::optional<FoundAsset> {
    if (auto bytes = table.find_asset(key)) return FoundAsset{std::move(key), std::move(*bytes)};
    return std::nullopt;
  };
  if (auto found = attempt(asset_key_of(path))) return found;
  if (auto found = attempt(asset_key_of(path + ".html"))) return found;
  if (auto found = attempt(asset_key_of(path + "/index.html"))) return found;
  return attempt(std::string(start_page_key));
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// HTML goes out as UTF-8 text: invalid sequences become U+FFFD.
void repair_html_text(std::vector<std::uint8_t>& bytes) {
  const std::string_view text = as_text(bytes);
  if (valid_utf8_prefix(text) == text.size()) return;
  // The repaired text needs its own string, since `text` views the very bytes that are overwritten
  // next.
  const std::string repaired = repair_utf8(text);
  bytes.assign(repaired.begin(), repaired.end());
}

std::string_view content_type_of(std::string_view path, const std::vector<std::uint8_t>& body) {
  // An SVG file that opens with "<?xml " would be sniffed as "text/xml", so its extension decides
  // instead.
  if (!path.ends_with(".svg")) {
    const std::optional<std::string_view> sniffed = sniff_content_type(body);
    if (sniffed && *sniffed != "text/plain") return *sniffed;
  }
  return content_type_for_path(path);
}

AssetResponse response(int status, std::string_view content_type, std::string_view origin,
                       std::vector<std::uint8_t> body) {
  AssetResponse answer{status, {}, std::move(body)};
  // Leaves room for the policy header that a page may get besides these two.
  answer.headers.reserve(3);
  answer.headers.emplace_back(content_type_header, content_type);
  answer.headers.emplace_back(allow_origin_header, origin);
  return answer;
}

}  // namespace

AssetResponse serve_asset(const AssetTable& table, std::string_view request_uri,
                          std::string_view origin,
                          std::optional<std::string_view> content_security_policy) {
  const std::string path = request_path(request_address_path(request_uri));
  std::optional<FoundAsset> found = find_first(table, path);
  if (!found) {
    std::vector<std::uint8_t> body(asset_not_found_prefix.begin(), asset_not_found_prefix.end());
    body.insert(body.end(), path.begin(), path.end());
    return response(500, not_found_content_type, origin, std::move(body));
  }
  // The type is taken from the bytes as stored, before they are repaired and moved into the
  // response.
  const std::string_view content_type = content_type_of(path, found->bytes);
  // The key is tested, not the path: "about" found as "/about.html" is a page as well.
  const bool is_html_page = found->key.ends_with(".html");
  if (is_html_page) repair_html_text(found->bytes);
  AssetResponse answer = response(200, content_type, origin, std::move(found->bytes));
  if (is_html_page && content_security_policy) {
    answer.headers.emplace_back(
        content_security_policy_header,
        add_policy_hashes(*content_security_policy, table.policy_hashes(found->key)));
  }
  return answer;
}

}  // namespace nib
