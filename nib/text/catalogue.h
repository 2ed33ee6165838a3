#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "nib/text/catalogue_keys.h"  // generated from nib/text/languages/en.json

// The program's own texts that a person reads (error pages, bars, prompts), one catalogue per
// language, compiled in from nib/text/languages/<tag>.json. The program shows one catalogue,
// chosen once at start from the user's language (language_choice.h); English until then.
namespace nib::texts {

struct Catalogue {
  std::string_view language;  // a language tag: "en", "de", "pt-BR"
  std::span<const std::string_view, kKeyCount> texts;

  std::string_view operator[](Key key) const { return texts[static_cast<std::size_t>(key)]; }
};

// Every compiled-in catalogue, English first.
std::span<const Catalogue> catalogues();
const Catalogue& english();

// The catalogue shown from now on, and the one shown.
void show_catalogue(const Catalogue& catalogue);
const Catalogue& shown_catalogue();

// The shown catalogue's text for `key`.
std::string_view word(Key key);

// A value for a {placeholder} of a text.
struct Fill {
  std::string_view placeholder;  // without the braces: "name"
  std::string_view value;
};

// `text` with each {placeholder} replaced by its value; a placeholder without one stays as it is.
std::string filled(std::string_view text, std::initializer_list<Fill> fills);

// The shown catalogue's text for `key`, filled.
std::string word(Key key, std::initializer_list<Fill> fills);

}  // namespace nib::texts
