/*
 * Plays scripted window events against CloseRound and compares the step it returns after each one.
 * A round takes the open windows in order and asks one page at a time; once the last answer it
 * waits for is in, a single step closes the remaining windows together. A Stay ends the round with
 * nothing closed, and a window that goes away drops out of the list. The round only returns steps,
 * so no real window is needed here.
 */
#include "nib/browsing/close_round.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nib {
namespace {

using Labels = std::vector<std::string>;

RoundStep ask(std::string label) {
  return {RoundStep::Kind::ask, {std::move(label)}};
}
RoundStep close_all(Labels labels) {
  return {RoundStep::Kind::close_all, std::move(labels)};
}
// Expected where the caller has nothing to do: the round still waits for a page, has ended, or
// does not hold that window.
const RoundStep kNothing{};

enum class RoundEvent { agreed, stayed, gone, start };

struct RoundInput {
  RoundEvent event;
  std::string label;  // for start: unused (the round is restarted over every window)
  RoundStep expected;
};

TEST(CloseRound, Sequences) {
  using E = RoundEvent;
  struct Case {
    const char* name;
    Labels windows;
    // Pages that agreed before the start are not asked but still close with the rest: for {"main",
    // "app-1"} with "main" agreed, app-1 is asked first, then both close in list order.
    Labels agreed;
    RoundStep first;
    std::vector<RoundInput> steps;
  };
  const Case cases[] = {
      {"every page asked in turn, all close together",
       {"app-2", "app-1", "main"},
       {},
       ask("app-2"),
       {{E::agreed, "app-2", ask("app-1")},
        {E::agreed, "app-1", ask("main")},
        {E::agreed, "main", close_all({"app-2", "app-1", "main"})},
        {E::agreed, "main", kNothing}}},
      {"one Stay keeps every window, the agreed ones too",
       {"app-1", "main"},
       {},
       ask("app-1"),
       {{E::agreed, "app-1", ask("main")},
        {E::stayed, "main", kNothing},
        {E::agreed, "main", kNothing}}},
      {"the window whose close started the round is not asked again",
       {"main", "app-1"},
       {"main"},
       ask("app-1"),
       {{E::agreed, "app-1", close_all({"main", "app-1"})}}},
      {"a page agreeing out of turn is held; the round waits for the one it asked",
       {"app-1", "main"},
       {},
       ask("app-1"),
       {{E::agreed, "main", kNothing}, {E::agreed, "app-1", close_all({"app-1", "main"})}}},
      {"a window gone while asked: the next one is asked",
       {"app-1", "main"},
       {},
       ask("app-1"),
       {{E::gone, "app-1", ask("main")}, {E::agreed, "main", close_all({"main"})}}},
      {"a window gone before its turn is left out",
       {"app-1", "app-2", "main"},
       {},
       ask("app-1"),
       {{E::gone, "app-2", kNothing},
        {E::agreed, "app-1", ask("main")},
        {E::agreed, "main", close_all({"app-1", "main"})}}},
      {"an unreported Stay: a new request starts over and asks again",
       {"app-1", "main"},
       {},
       ask("app-1"),
       {{E::agreed, "app-1", ask("main")},
        {E::start, "", ask("app-1")},
        {E::agreed, "app-1", ask("main")},
        {E::agreed, "main", close_all({"app-1", "main"})}}},
      {"windows outside the round change nothing",
       {"main"},
       {},
       ask("main"),
       {{E::stayed, "app-9", kNothing},
        {E::agreed, "app-9", kNothing},
        {E::gone, "app-9", kNothing},
        {E::agreed, "main", close_all({"main"})}}},
  };
  for (const Case& c : cases) {
    // The steps of a case share one round, since each result depends on the events before it; a
    // new round per case keeps the cases apart.
    CloseRound round;
    EXPECT_EQ(round.start(c.windows, c.agreed), c.first) << c.name;
    int index = 0;
    for (const RoundInput& step : c.steps) {
      RoundStep got;
      switch (step.event) {
        case E::agreed:
          got = round.agreed(step.label);
          break;
        case E::stayed:
          got = round.stayed(step.label);
          break;
        case E::gone:
          got = round.gone(step.label);
          break;
        case E::start:
          // No agreed list is passed, so a restart forgets earlier answers: app-1, which had
          // agreed, is asked again before main.
          got = round.start(c.windows);
          break;
      }
      EXPECT_EQ(got, step.expected) << c.name << ", step " << index;
      ++index;
    }
  }
}

TEST(CloseRound, AnEmptyRoundOrOneWhosePagesAllAgreedAlready) {
  CloseRound round;
  EXPECT_EQ(round.start({}), kNothing);
  EXPECT_FALSE(round.under_way());
  // With no page left to ask, start() itself returns the closing step and the round is already
  // over, so a caller has to act on what start() returns.
  EXPECT_EQ(round.start({"main"}, {"main"}), close_all({"main"}));
  EXPECT_FALSE(round.under_way());
}

}  // namespace
}  // namespace nib
