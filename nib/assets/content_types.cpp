/*
 * Looks up a content type by extension in a fixed table and answers with HTML for everything the
 * table lacks.
 */
#include "nib/assets/content_types.h"

#include <array>
#include <utility>

namespace nib {
namespace {

constexpr std::string_view fallback_content_type = "text/html";

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types_by_extension{{
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
}};

}  // namespace

std::string_view content_type_for_path(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // "assets/app.min.js" gives "js", while "v1.2/list" gives "2/list", which equals no entry and so
  // ends as HTML. "app.JS" does too, because case counts.
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const auto& [known, type] : types_by_extension) {
    if (known == extension) return type;
  }
  return fallback_content_type;
}

}  // namespace nib
