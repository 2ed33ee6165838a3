/*
 * Checks when add_preconnect puts a link header on a response: the status must be 200, the content
 * type HTML, with or without parameters, and the origin non-empty. Each row builds a response,
 * lets add_preconnect change it in place, and reads the header back through link_of.
 */
#include "nib/assets/preconnect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "nib/assets/serving_texts.h"

namespace nib {
namespace {

// Gives nullopt when the header is absent, so rows that expect no header compare directly with
// their empty link.
std::optional<std::string> link_of(const AssetResponse& response) {
  for (const auto& [name, value] : response.headers) {
    if (name == link_header) return value;
  }
  return std::nullopt;
}

TEST(Preconnect, OnlyHtmlPagesOfTheOriginGetTheHeader) {
  struct PreconnectCase {
    int status;
    std::string_view content_type;
    std::string_view origin;
    std::optional<std::string> link;
  };
  const PreconnectCase cases[] = {
      {200, "text/html; charset=utf-8", "https://app.example.com",
       "<https://app.example.com>; rel=preconnect"},
      {200, "text/html", "https://app.example.com:8443",
       "<https://app.example.com:8443>; rel=preconnect"},
      {200, "text/javascript", "https://app.example.com", std::nullopt},
      {200, "image/png", "https://app.example.com", std::nullopt},
      {500, "text/html", "https://app.example.com", std::nullopt},
      {200, "text/html", "", std::nullopt},
  };
  // The content type is the sole header going in, so a link found afterwards was put there by
  // add_preconnect.
  for (const PreconnectCase& c : cases) {
    AssetResponse response{
        c.status, {{std::string(content_type_header), std::string(c.content_type)}}, {}};
    add_preconnect(response, c.origin);
    EXPECT_EQ(link_of(response), c.link) << c.status << " " << c.content_type << " " << c.origin;
  }
}

}  // namespace
}  // namespace nib
