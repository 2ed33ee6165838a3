/*
 * Keeps the windows in one vector in the order they were added and answers lookups by scanning it.
 * A non-empty opener is what marks an app window, and the opener labels form the chain that
 * depth() walks. Label views handed out point into the stored entries, so use them before the next
 * add() or remove().
 */
#include "nib/shell/window_registry.h"

#include <algorithm>
#include <utility>

namespace nib {

bool WindowRegistry::contains(std::string_view window_label) const {
  // An entry added with a null window counts as absent here, though find() sees it.
  return find_window(window_label) != nullptr;
}

// Labels are not checked for duplicates; with two alike, a lookup returns the first one added.
void WindowRegistry::add(std::string window_label, std::vector<std::string> webview_labels,
                         std::unique_ptr<PlatformWindow> window, std::string opener) {
  windows_.push_back(
      {std::move(window_label), std::move(webview_labels), std::move(window), std::move(opener)});
}

// The pointer is into the vector, so add() or remove() may leave it dangling.
const WindowRegistry::Entry* WindowRegistry::find(std::string_view window_label) const {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const Entry& entry) { return entry.label == window_label; });
  return it != windows_.end() ? &*it : nullptr;
}

std::size_t WindowRegistry::app_window_count() const {
  return static_cast<std::size_t>(std::count_if(
      windows_.begin(), windows_.end(), [](const Entry& entry) { return !entry.opener.empty(); }));
}

// For "main" opening "a" and "a" opening "b", depth("b") counts 1, moves to "a", counts 2 and
// stops at "main", which has no opener. With "a" closed it is still 2. An unknown label gives 0,
// the same as a configured window.
std::size_t WindowRegistry::depth(std::string_view window_label) const {
  std::size_t depth = 0;
  const Entry* entry = find(window_label);
  // Openers are registered before what they open, so the walk ends; the bound guards anyway.
  while (entry != nullptr && !entry->opener.empty() && depth <= windows_.size()) {
    ++depth;
    const Entry* opener = find(entry->opener);
    if (opener == nullptr) {
      ++depth;  // its opener closed: it was at least one app window below a configured one
      break;
    }
    entry = opener;
  }
  return depth;
}

bool WindowRegistry::is_app_window(std::string_view window_label) const {
  const Entry* entry = find(window_label);
  // False covers an unknown label as well as a configured window.
  return entry != nullptr && !entry->opener.empty();
}

std::vector<std::string> WindowRegistry::configured_labels() const {
  std::vector<std::string> labels;
  for (const Entry& entry : windows_) {
    if (entry.opener.empty()) {
      labels.push_back(entry.label);
    }
  }
  return labels;
}

std::vector<std::string> WindowRegistry::app_window_labels() const {
  std::vector<std::string> labels;
  for (const Entry& entry : windows_) {
    if (!entry.opener.empty()) {
      labels.push_back(entry.label);
    }
  }
  return labels;
}

std::unique_ptr<PlatformWindow> WindowRegistry::remove(std::string_view window_label) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const Entry& entry) { return entry.label == window_label; });
  if (it == windows_.end()) {
    return nullptr;
  }
  // Take the window out first: erase() destroys the entry and would destroy a window still in it.
  auto window = std::move(it->window);
  windows_.erase(it);
  return window;
}

PlatformWindow* WindowRegistry::find_window(std::string_view window_label) const {
  const Entry* entry = find(window_label);
  return entry != nullptr ? entry->window.get() : nullptr;
}

std::optional<WindowRegistry::Webview> WindowRegistry::find_webview(
    std::string_view webview_label) const {
  for (const Entry& entry : windows_) {
    for (const std::string& label : entry.webview_labels) {
      if (label == webview_label) {
        return Webview{entry.window.get(), entry.label, label};
      }
    }
  }
  return std::nullopt;
}

std::optional<WindowRegistry::Webview> WindowRegistry::find_webview_window(
    std::string_view label) const {
  auto webview = find_webview(label);
  if (!webview) {
    return std::nullopt;
  }
  // The result names its window but not the other web views there, so the entry is looked up again
  // by label.
  for (const Entry& entry : windows_) {
    if (entry.label != webview->window_label) {
      continue;
    }
    // A window "main" holding "main" and "side" gives nothing for either label.
    const bool all_share_label =
        std::all_of(entry.webview_labels.begin(), entry.webview_labels.end(),
                    [&](const std::string& webview_label) { return webview_label == entry.label; });
    if (!all_share_label) {
      return std::nullopt;
    }
  }
  return webview;
}

std::vector<std::string> WindowRegistry::window_labels() const {
  std::vector<std::string> labels;
  labels.reserve(windows_.size());
  for (const Entry& entry : windows_) {
    labels.push_back(entry.label);
  }
  return labels;
}

std::vector<WindowRegistry::Webview> WindowRegistry::webviews() const {
  std::vector<Webview> all;
  for (const Entry& entry : windows_) {
    for (const std::string& label : entry.webview_labels) {
      all.push_back({entry.window.get(), entry.label, label});
    }
  }
  return all;
}

}  // namespace nib
