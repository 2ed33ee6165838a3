/*
 * Runs the window-closing state machine through scripted sequences of inputs and compares the step
 * it answers after each one. A sequence is plain data: feed turns each input into the matching
 * call on a WindowClose. The calls of one case share one object, so an expected step depends on
 * the inputs before it in the same row, and reordering a row changes its meaning. A new case
 * starts from a fresh object.
 */
#include "nib/browsing/window_close.h"

#include <gtest/gtest.h>

#include <vector>

namespace nib {
namespace {

// wait_ended and busy_wait_ended reach the same method, with false and true, so a row can say
// whether the page was still busy when its wait ran out.
enum class Input {
  close,
  page_closing,
  prompt,
  stayed,
  left,
  wait_ended,
  busy_wait_ended,
  session_end
};

CloseStep feed(WindowClose& close, Input input) {
  // Without a default label, a compiler that checks enum switches can point out an enumerator
  // added above but not handled here.
  switch (input) {
    case Input::close:
      return close.close_requested();
    case Input::page_closing:
      return close.page_closing();
    case Input::prompt:
      return close.prompt_shown();
    case Input::stayed:
      return close.page_stayed();
    case Input::left:
      return close.page_left();
    case Input::wait_ended:
      return close.wait_ended(false);
    case Input::busy_wait_ended:
      return close.wait_ended(true);
    case Input::session_end:
      return close.session_ending();
  }
  // Reached only with a value that is no enumerator, as each case above returns.
  return CloseStep::nothing;
}

TEST(WindowClose, Sequences) {
  using I = Input;
  using S = CloseStep;
  struct Step {
    Input input;
    CloseStep expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The limit on waits shows in the busy rows: two busy waits are answered with wait_again, the
  // third with close_window. In the row that counts afresh, one busy wait passes before the
  // prompt, yet the second close is granted two more; a count carried over would close the window
  // one step early. After a page has agreed, a further close asks it again, whereas after the
  // session's end a close is answered with nothing.
  const Case cases[] = {
      {"page without a handler agrees",
       {{I::close, S::ask_page}, {I::page_closing, S::close_window}}},
      {"second close while asking waits",
       {{I::close, S::ask_page}, {I::close, S::nothing}, {I::page_closing, S::close_window}}},
      {"unresponsive page closes after the wait",
       {{I::close, S::ask_page}, {I::wait_ended, S::close_window}, {I::page_closing, S::nothing}}},
      {"a busy page gets a few more waits, then the window closes",
       {{I::close, S::ask_page},
        {I::busy_wait_ended, S::wait_again},
        {I::busy_wait_ended, S::wait_again},
        {I::busy_wait_ended, S::close_window}}},
      {"a busy page that agrees in time",
       {{I::close, S::ask_page},
        {I::busy_wait_ended, S::wait_again},
        {I::page_closing, S::close_window}}},
      {"the waits count afresh for each close",
       {{I::close, S::ask_page},
        {I::busy_wait_ended, S::wait_again},
        {I::prompt, S::nothing},
        {I::close, S::ask_page},
        {I::busy_wait_ended, S::wait_again},
        {I::busy_wait_ended, S::wait_again},
        {I::wait_ended, S::close_window}}},
      {"prompt answered Leave",
       {{I::close, S::ask_page}, {I::prompt, S::nothing}, {I::page_closing, S::close_window}}},
      {"the wait does not cut the user's answer short",
       {{I::close, S::ask_page}, {I::prompt, S::nothing}, {I::wait_ended, S::nothing}}},
      {"Stay unreported: the next close asks again",
       {{I::close, S::ask_page},
        {I::prompt, S::nothing},
        {I::wait_ended, S::nothing},
        {I::close, S::ask_page},
        {I::wait_ended, S::close_window}}},
      {"Stay reported: the window is open again",
       {{I::close, S::ask_page},
        {I::stayed, S::nothing},
        {I::wait_ended, S::nothing},
        {I::close, S::ask_page}}},
      {"window.close() runs the unload handlers first",
       {{I::page_closing, S::ask_page}, {I::page_closing, S::close_window}}},
      {"a stray wait end closes nothing", {{I::wait_ended, S::nothing}, {I::close, S::ask_page}}},
      {"a window held open after its page agreed asks it again",
       {{I::close, S::ask_page},
        {I::page_closing, S::close_window},
        {I::page_closing, S::nothing},
        {I::wait_ended, S::nothing},
        {I::close, S::ask_page},
        {I::page_closing, S::close_window}}},
      {"a page left after the window went back to open still closes it, once",
       {{I::close, S::ask_page},
        {I::stayed, S::nothing},
        {I::left, S::close_window},
        {I::left, S::nothing}}},
      {"the session's end closes an open window without asking",
       {{I::session_end, S::close_window}, {I::page_closing, S::nothing}, {I::close, S::nothing}}},
      {"the session's end does not wait for the page's answer",
       {{I::close, S::ask_page}, {I::session_end, S::close_window}, {I::wait_ended, S::nothing}}},
      {"the session's end closes over the leave-page prompt",
       {{I::close, S::ask_page}, {I::prompt, S::nothing}, {I::session_end, S::close_window}}},
      {"a window closed already is not closed twice",
       {{I::close, S::ask_page}, {I::page_closing, S::close_window}, {I::session_end, S::nothing}}},
  };
  for (const Case& c : cases) {
    WindowClose close;
    int index = 0;
    for (const Step& step : c.steps) {
      // A mismatch does not stop the sequence. Later steps build on the same state, so the lowest
      // step reported, counted from 0, is the one to look at first.
      EXPECT_EQ(feed(close, step.input), step.expected) << c.name << ", step " << index;
      ++index;
    }
  }
}

}  // namespace
}  // namespace nib
