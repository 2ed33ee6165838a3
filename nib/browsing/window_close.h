#pragma once

namespace nib {

// What a window does when it is asked to close. A window's page gets its say first, as a
// browser tab's does: its unload handlers run, and a page that asks is answered by the user
// through the engine's leave-page prompt. A page that does not answer in a short while never
// keeps the window open: once its engine reports it unresponsive, or after a few waits at most.
enum class CloseStep {
  nothing,       // wait for what comes next
  ask_page,      // run the page's unload handlers and start the short wait
  wait_again,    // the page is busy but responsive: start the short wait once more
  close_window,  // the page agreed (or did not answer): close the window now
};

class WindowClose {
 public:
  // The user (close button, window menu, keys) or another start asked to close the window.
  CloseStep close_requested();
  // The page called window.close(), or the engine reports that the page agreed to close.
  CloseStep page_closing();
  // The engine is showing the page's leave-page prompt: the user's answer is awaited, however
  // long it takes. An engine that does not report "Stay" leaves the window in this state; the
  // next close request asks the page again.
  CloseStep prompt_shown();
  // The user answered the prompt with "Stay", for an engine that reports it.
  CloseStep page_stayed();
  // The page has been left (its unload handlers ran), even after the window went back to open:
  // nothing of it is left to keep, and the window closes.
  CloseStep page_left();
  // The short wait started by ask_page ended; `page_responsive`: the engine still hears from the
  // page's process (a loaded machine may be slow to run the handlers or show the prompt).
  CloseStep wait_ended(bool page_responsive);
  // The session is ending (the desktop's logout or shutdown, a termination signal): the window
  // closes at once without asking the page, whatever it was waiting for.
  CloseStep session_ending();

  // A window whose page agreed is closed by its owner at once, or held open while other
  // windows are asked (close_round.h); a close request for a held window asks its page again.

  // The page has been asked and its answer is awaited.
  bool asking_page() const { return state_ == State::asking || state_ == State::prompting; }

 private:
  enum class State { open, asking, prompting, closed, ended };
  State state_ = State::open;
  int waits_ = 0;  // short waits since the page was asked
};

}  // namespace nib
