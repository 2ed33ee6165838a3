#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nib/text/catalogue.h"

// Which catalogue to show for the languages a user asked for. Pure: the backends read the
// system's settings and pass them in.
namespace nib::texts {

// The locale variables of a Linux session, as read from the environment (empty when unset).
struct LocaleVariables {
  std::string_view language;  // LANGUAGE: "de:fr", most wanted first
  std::string_view lc_all;
  std::string_view lc_messages;
  std::string_view lang;
};

// The languages asked for, most wanted first: LANGUAGE's list, then the locale (the first set of
// LC_ALL, LC_MESSAGES and LANG). A locale of exactly "C" or "POSIX" asks for the untranslated
// texts, LANGUAGE notwithstanding (a script's LC_ALL=C); "C.UTF-8" or none leaves LANGUAGE's say.
std::vector<std::string> wanted_languages(const LocaleVariables& variables);

// The catalogue for one language, given as a locale ("pt_BR.UTF-8", "de_DE@euro") or a language
// tag ("zh-Hans-CN", "fr"): the catalogue of that exact tag, else of its language, but
// Traditional Chinese (zh-TW, zh-HK, zh-MO, zh-Hant) never takes the Simplified one. Null when
// none fits.
const Catalogue* catalogue_for(std::string_view language, std::span<const Catalogue> available);

// The catalogue of the first wanted language that has one, else English (available's first).
const Catalogue& choose_catalogue(std::span<const std::string> wanted,
                                  std::span<const Catalogue> available);

}  // namespace nib::texts
