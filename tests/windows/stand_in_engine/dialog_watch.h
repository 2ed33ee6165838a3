#pragma once

// Watches, from the program's own event loop, for the dialogs the program shows (task dialogs
// run their loop on the same thread, which keeps the watch's timer going): each new one is
// recorded once ("dialog-shown", its title and texts, "|" between them) and answered by clicking
// the button QM_STAND_IN_DIALOG_BUTTON names (unset: none is clicked, the dialog is left to the
// user or a play); one that closes without the watch clicking it is recorded as
// "dialog-withdrawn".

namespace stand_in {

void watch_for_dialogs();

}  // namespace stand_in
