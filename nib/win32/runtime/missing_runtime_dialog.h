#pragma once

#include "nib/shell/system_launcher.h"

namespace nib::win32 {

// The text of the dialog, in the system task dialog's hyperlink markup.
const wchar_t* missing_runtime_text();

// Shows the system task dialog that tells the user the WebView2 runtime is missing ("Error",
// error icon, OK, cancellable, with a hyperlink that `launcher` opens with the default handler)
// and returns once the user has closed it.
void show_missing_runtime_dialog(SystemLauncher& launcher);

}  // namespace nib::win32
