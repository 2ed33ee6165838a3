/*
 * Splits the scenario text into steps and decides which engine methods fail, reading the
 * environment anew on each call; only whether the steps have begun is kept between calls.
 */
#include "tests/windows/stand_in_engine/scenarios.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

std::string variable(const char* name) {
  char value[2048] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  // A value of 2048 characters or more does not fit and counts as unset, not cut short.
  return length == 0 || length >= sizeof value ? std::string() : std::string(value);
}

bool steps_begun = false;

}  // namespace

std::vector<Step> scenario() {
  std::vector<Step> steps;
  std::stringstream list(variable("QM_STAND_IN_SCENARIO"));
  std::string text;
  while (std::getline(list, text, ';')) {
    if (text.empty()) continue;
    Step step;
    std::stringstream parts(text);
    std::getline(parts, step.verb, ':');
    std::string value;
    while (std::getline(parts, value, ':')) {
      // The last plus divides, so "ctrl+shift+82" gives modifiers "ctrl+shift" and value 82.
      const std::size_t plus = value.rfind('+');
      if (plus != std::string::npos) {
        step.modifiers = value.substr(0, plus);
        value = value.substr(plus + 1);
      }
      // Text that is not a number becomes 0.
      step.values.push_back(std::atoi(value.c_str()));
    }
    steps.push_back(step);
  }
  return steps;
}

void steps_begin() {
  // Nothing resets this, so later refusals hold until the process ends.
  steps_begun = true;
}

bool refused(const char* method) {
  if (variable("QM_STAND_IN_REFUSE") != method &&
      (!steps_begun || variable("QM_STAND_IN_REFUSE_LATER") != method)) {
    return false;
  }
  record("refused", method);
  return true;
}

}  // namespace stand_in
