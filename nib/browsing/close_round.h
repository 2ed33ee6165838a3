#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nib {

// What the program does next in a round of closes.
struct RoundStep {
  enum class Kind {
    nothing,    // wait for what comes next
    ask,        // ask the page of the one window in `labels` (its own close, WindowClose)
    close_all,  // every page agreed: close the windows in `labels` now, without asking again
  };
  Kind kind = Kind::nothing;
  std::vector<std::string> labels;

  friend bool operator==(const RoundStep&, const RoundStep&) = default;
};

// Closing several windows as one: quitting, or closing the last configured window while app
// windows are open. Each window's page is asked in turn, one prompt at a time; a page that
// agrees keeps its window open (held) until every page has agreed, and only then do all of them
// close. One "Stay" ends the round: every window stays open, the held ones too, and the next
// close of any of them asks its page again. A window is a window label.
class CloseRound {
 public:
  // Starts a round over `windows`, asked in this order; those in `agreed` have agreed already
  // (the window whose close started the round). A round already under way is replaced: its
  // prompt may have been answered without the engine telling which way, and a new request must
  // never find the windows unclosable.
  RoundStep start(std::vector<std::string> windows, std::vector<std::string> agreed = {});
  // The page of `label` agreed to close (its user chose "Leave", it has no handler, or it did not
  // answer in time). Returns the next window to ask, or close_all.
  RoundStep agreed(std::string_view label);
  // The page of `label` keeps its window: the round ends and nothing closes.
  RoundStep stayed(std::string_view label);
  // The window `label` is gone (closed by other means); the round goes on without it.
  RoundStep gone(std::string_view label);

  // Whether a round is under way and `label` belongs to it.
  bool includes(std::string_view label) const;
  bool under_way() const { return !windows_.empty(); }

 private:
  struct Window {
    std::string label;
    bool agreed = false;
  };
  RoundStep next();
  Window* find(std::string_view label);

  std::vector<Window> windows_;
  std::string asking_;  // the window whose page is being asked
};

}  // namespace nib
