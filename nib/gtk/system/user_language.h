#pragma once

namespace nib::gtk {

// Shows the program's own texts in the session's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// English when no catalogue fits.
void show_user_language();

}  // namespace nib::gtk
