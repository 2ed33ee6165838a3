#pragma once

namespace nib::win32 {

// Shows the program's own texts in the user's preferred UI languages, English when no catalogue
// fits.
void show_user_language();

}  // namespace nib::win32
