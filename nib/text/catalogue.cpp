/*
 * Keeps the shown catalogue as one atomic pointer, which word() reads on each call, and fills
 * named placeholders in texts.
 */
#include "nib/text/catalogue.h"

#include <atomic>

namespace nib::texts {
namespace {

std::atomic<const Catalogue*>& shown() {
  static std::atomic<const Catalogue*> catalogue{&catalogues().front()};
  return catalogue;
}

}  // namespace

const Catalogue& english() {
  return catalogues().front();
}

void show_catalogue(const Catalogue& catalogue) {
  // Only the address is stored, so the catalogue must outlive its use; the release pairs with the
  // acquire in shown_catalogue().
  shown().store(&catalogue, std::memory_order_release);
}

const Catalogue& shown_catalogue() {
  return *shown().load(std::memory_order_acquire);
}

std::string_view word(Key key) {
  return shown_catalogue()[key];
}

std::string filled(std::string_view text, std::initializer_list<Fill> fills) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // An unclosed brace ends the search, and the tail is copied as it is.
    if (close == std::string_view::npos) {
      break;
    }
    result.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const Fill* fill = nullptr;
    // A placeholder listed twice takes its last fill.
    for (const Fill& candidate : fills) {
      if (candidate.placeholder == name) {
        fill = &candidate;
      }
    }
    // Unknown names keep their braces: "{n} of {m}" with only n = 3 gives "3 of {m}". Inserted
    // values are not scanned again.
    result.append(fill != nullptr ? fill->value : text.substr(open, close - open + 1));
    at = close + 1;
  }
  result.append(text.substr(at));
  return result;
}

std::string word(Key key, std::initializer_list<Fill> fills) {
  return filled(word(key), fills);
}

}  // namespace nib::texts
