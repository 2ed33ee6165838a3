#include "nib/browsing/window_close.h"

namespace nib {

CloseStep WindowClose::close_requested() {
  switch (state_) {
    case State::open:
    case State::prompting:  // the user chose "Stay" before: ask again
    case State::closed:     // the window was held open after its page agreed: ask again
      state_ = State::asking;
      waits_ = 0;
      return CloseStep::ask_page;
    case State::asking:  // the page's answer or the wait's end is still to come
    case State::ended:
      return CloseStep::nothing;
  }
  return CloseStep::nothing;
}

CloseStep WindowClose::page_closing() {
  switch (state_) {
    case State::open:
      // window.close() from the page: its unload handlers run first, as for the user's close.
      state_ = State::asking;
      waits_ = 0;
      return CloseStep::ask_page;
    case State::asking:
    case State::prompting:  // the user answered the prompt with "Leave"
      state_ = State::closed;
      return CloseStep::close_window;
    case State::closed:
    case State::ended:
      return CloseStep::nothing;
  }
  return CloseStep::nothing;
}

CloseStep WindowClose::page_stayed() {
  if (state_ == State::asking || state_ == State::prompting) {
    state_ = State::open;
  }
  return CloseStep::nothing;
}

CloseStep WindowClose::page_left() {
  if (state_ == State::closed || state_ == State::ended) {
    return CloseStep::nothing;
  }
  state_ = State::closed;
  return CloseStep::close_window;
}

CloseStep WindowClose::prompt_shown() {
  if (state_ == State::asking) {
    state_ = State::prompting;
  }
  return CloseStep::nothing;
}

CloseStep WindowClose::wait_ended(bool page_responsive) {
  // About ten seconds at most for a page that answers its engine but not the close.
  constexpr int kMostWaits = 3;
  if (state_ != State::asking) {
    return CloseStep::nothing;
  }
  if (page_responsive && ++waits_ < kMostWaits) {
    return CloseStep::wait_again;
  }
  state_ = State::closed;
  return CloseStep::close_window;
}

CloseStep WindowClose::session_ending() {
  if (state_ == State::closed || state_ == State::ended) {
    return CloseStep::nothing;
  }
  state_ = State::ended;  // final: nothing asks the page any more
  return CloseStep::close_window;
}

}  // namespace nib
