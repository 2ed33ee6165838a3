#include "nib/assets/request_path.h"

#include "nib/text/percent_decode.h"
#include "nib/text/url_scheme.h"
#include "nib/text/utf8.h"

namespace nib {

std::string_view request_address_path(std::string_view request_uri) {
  std::string_view rest = request_uri.substr(0, request_uri.find_first_of("?#"));
  if (const auto scheme = lowercase_scheme(rest)) {
    // The extra 1 is the ":" after the scheme.
    rest.remove_prefix(scheme->size() + 1);
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t path_start = rest.find('/');
    rest.remove_prefix(path_start == std::string_view::npos ? rest.size() : path_start);
  }
  return rest;
}

std::string request_path(std::string_view address_path) {
  if (address_path.ends_with('/')) address_path.remove_suffix(1);
  // Decoding comes before the split into segments, so an encoded "/" separates segments in the key
  // like a plain one.
  std::string path = repair_utf8(percent_decode(address_path));
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::string asset_key_of(std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  std::size_t start = 0;
  // `start` ends at size + 1, one past the last segment, which is why the loop also admits `start`
  // equal to the size.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key.push_back('/');
      key.append(segment);
    }
    start = end + 1;
  }
  if (key.empty()) key.push_back('/');
  return key;
}

}  // namespace nib
