#include "nib/browsing/close_round.h"

#include <algorithm>
#include <utility>

namespace nib {

RoundStep CloseRound::start(std::vector<std::string> windows, std::vector<std::string> agreed) {
  windows_.clear();
  asking_.clear();
  for (std::string& label : windows) {
    const bool already = std::find(agreed.begin(), agreed.end(), label) != agreed.end();
    windows_.push_back({std::move(label), already});
  }
  return next();
}

RoundStep CloseRound::agreed(std::string_view label) {
  Window* window = find(label);
  if (window == nullptr) {
    return {};
  }
  window->agreed = true;
  // A page agreeing out of turn (its own close while another prompt shows) is held with the
  // rest; the round waits for the page it asked.
  if (!asking_.empty() && asking_ != label) {
    return {};
  }
  return next();
}

RoundStep CloseRound::stayed(std::string_view label) {
  if (find(label) != nullptr) {
    windows_.clear();
    asking_.clear();
  }
  return {};
}

RoundStep CloseRound::gone(std::string_view label) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [label](const Window& window) { return window.label == label; });
  if (it == windows_.end()) {
    return {};
  }
  windows_.erase(it);
  if (windows_.empty()) {
    asking_.clear();
    return {};
  }
  if (!asking_.empty() && asking_ != label) {
    return {};
  }
  return next();
}

bool CloseRound::includes(std::string_view label) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [label](const Window& window) { return window.label == label; });
}

RoundStep CloseRound::next() {
  asking_.clear();
  for (const Window& window : windows_) {
    if (!window.agreed) {
      asking_ = window.label;
      return {RoundStep::Kind::ask, {asking_}};
    }
  }
  if (windows_.empty()) {
    return {};
  }
  RoundStep all{RoundStep::Kind::close_all, {}};
  for (Window& window : std::exchange(windows_, {})) {
    all.labels.push_back(std::move(window.label));
  }
  return all;
}

CloseRound::Window* CloseRound::find(std::string_view label) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [label](const Window& window) { return window.label == label; });
  return it != windows_.end() ? &*it : nullptr;
}

}  // namespace nib
