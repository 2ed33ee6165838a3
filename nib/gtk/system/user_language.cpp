/*
 * Reads the session's language variables, turns them into a list of wanted languages and shows the
 * catalogue chosen for that list.
 */
#include "nib/gtk/system/user_language.h"

#include <cstdlib>
#include <string_view>

#include "nib/text/language_choice.h"

namespace nib::gtk {
namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before threads
  // An unset variable counts as empty, since a string_view must not be built from null.
  return value != nullptr ? value : "";
}

}  // namespace

void show_user_language() {
  const auto wanted = texts::wanted_languages({.language = variable("LANGUAGE"),
                                               .lc_all = variable("LC_ALL"),
                                               .lc_messages = variable("LC_MESSAGES"),
                                               .lang = variable("LANG")});
  texts::show_catalogue(texts::choose_catalogue(wanted, texts::catalogues()));
}

}  // namespace nib::gtk
