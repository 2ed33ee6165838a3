/*
 * Turns a user's locale settings into one compiled-in catalogue. wanted_languages puts the
 * requests in order, and choose_catalogue passes them one by one to catalogue_for until one fits,
 * so a later request counts only when the earlier ones found nothing. Both sides of a comparison
 * go through normal_tag, so locale names and language tags meet in one spelling.
 */
#include "nib/text/language_choice.h"

#include <algorithm>

#include "nib/text/ascii_case.h"

namespace nib::texts {
namespace {

// "pt_BR.UTF-8@euro" -> "pt-br"; "zh-Hans-CN" -> "zh-hans-cn".
std::string normal_tag(std::string_view language) {
  language = language.substr(0, language.find_first_of(".@"));
  std::string tag;
  for (char c : language) {
    tag += c == '_' ? '-' : ascii_lower(c);
  }
  return tag;
}

std::string_view primary(std::string_view tag) {
  return tag.substr(0, tag.find('-'));
}

bool traditional_chinese(std::string_view tag) {
  if (primary(tag) != "zh") {
    return false;
  }
  // Each pass tests one subtag after the primary: "zh-hant-tw" gives "hant" first. For the last
  // subtag find returns npos, and substr cuts the oversized length at the end.
  for (std::size_t at = tag.find('-'); at != std::string_view::npos; at = tag.find('-', at + 1)) {
    const std::string_view subtag = tag.substr(at + 1, tag.find('-', at + 1) - at - 1);
    if (subtag == "hant" || subtag == "tw" || subtag == "hk" || subtag == "mo") {
      return true;
    }
  }
  return false;
}

std::vector<std::string> split(std::string_view list, char separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= list.size()) {
    // Empty items are dropped, so "de::fr" gives "de" and "fr".
    const std::size_t end = std::min(list.find(separator, at), list.size());
    if (end > at) {
      parts.emplace_back(list.substr(at, end - at));
    }
    at = end + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> wanted_languages(const LocaleVariables& variables) {
  std::string_view locale = variables.lc_all;
  if (locale.empty()) {
    locale = variables.lc_messages;
  }
  if (locale.empty()) {
    locale = variables.lang;
  }
  if (locale == "C" || locale == "POSIX") {
    return {};
  }
  std::vector<std::string> wanted = split(variables.language, ':');
  if (!locale.empty()) {
    wanted.emplace_back(locale);
  }
  return wanted;
}

const Catalogue* catalogue_for(std::string_view language, std::span<const Catalogue> available) {
  const std::string tag = normal_tag(language);
  if (tag.empty()) {
    return nullptr;
  }
  for (const Catalogue& catalogue : available) {
    if (normal_tag(catalogue.language) == tag) {
      return &catalogue;
    }
  }
  // Must stay between the two loops: an exact "zh-TW" catalogue was found above, while the match
  // by primary language below could hand over "zh-CN".
  if (traditional_chinese(tag)) {
    return nullptr;
  }
  for (const Catalogue& catalogue : available) {
    if (primary(normal_tag(catalogue.language)) == primary(tag)) {
      return &catalogue;
    }
  }
  return nullptr;
}

const Catalogue& choose_catalogue(std::span<const std::string> wanted,
                                  std::span<const Catalogue> available) {
  for (const std::string& language : wanted) {
    if (const Catalogue* catalogue = catalogue_for(language, available)) {
      return *catalogue;
    }
  }
  // Requires a non-empty available, since front() of an empty span is undefined.
  return available.front();
}

}  // namespace nib::texts
