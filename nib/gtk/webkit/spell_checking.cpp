#include "nib/gtk/webkit/spell_checking.h"

#include <string>
#include <string_view>
#include <vector>

#include "nib/browsing/spelling_languages.h"

namespace nib::gtk {

// The user's languages (English when none is set up); dictionaries come through Enchant, and a
// language without one installed is left out by the engine.
void SpellChecking::enable() {
  if (enabled_) {
    return;
  }
  enabled_ = true;
  std::vector<std::string_view> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  const std::vector<std::string> languages = spelling_languages(names);
  std::vector<const gchar*> list;
  list.reserve(languages.size() + 1);
  for (const std::string& language : languages) {
    list.push_back(language.c_str());
  }
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_enabled(context_, TRUE);
  webkit_web_context_set_spell_checking_languages(context_, list.data());
}

}  // namespace nib::gtk
