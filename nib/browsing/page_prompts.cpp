#include "nib/browsing/page_prompts.h"

#include <utility>

namespace nib {

PagePrompts::Id PagePrompts::opened(std::function<void()> close) {
  const Id id = next_++;
  open_.emplace(id, std::move(close));
  return id;
}

bool PagePrompts::closed(Id id) {
  return open_.erase(id) > 0;
}

void PagePrompts::close_all() {
  // Taken out first: a prompt's close may open or close others.
  for (auto& [id, close] : std::exchange(open_, {})) {
    if (close) {
      close();
    }
  }
}

}  // namespace nib
