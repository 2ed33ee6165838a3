#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/shell/platform_window.h"

namespace nib {

// The windows of the running application and the web views they hold, by label, in creation
// order. Owns the platform windows.
class WindowRegistry {
 public:
  struct Webview {
    PlatformWindow* window;
    std::string_view window_label;
    std::string_view webview_label;
  };

  bool contains(std::string_view window_label) const;
  // The window must not be registered yet (see contains()). `opener`: for an app window (one a
  // page opened), the label of the window whose page opened it; empty for a configured window.
  void add(std::string window_label, std::vector<std::string> webview_labels,
           std::unique_ptr<PlatformWindow> window, std::string opener = {});
  // Removes and returns the window, if it is registered.
  std::unique_ptr<PlatformWindow> remove(std::string_view window_label);
  bool empty() const { return windows_.empty(); }

  PlatformWindow* find_window(std::string_view window_label) const;
  // The web view with this label (exact, case-sensitive) and the window that holds it.
  std::optional<Webview> find_webview(std::string_view webview_label) const;
  // As find_webview(), but only when the window is a web-view window: every web view it holds
  // bears the window's own label.
  std::optional<Webview> find_webview_window(std::string_view label) const;

  std::vector<std::string> window_labels() const;

  // App windows: how many are open, and how many app windows lie between a window and the
  // configured window at the head of its openers (0 for a configured window; an opener that
  // closed counts as one more app window).
  std::size_t app_window_count() const;
  std::size_t depth(std::string_view window_label) const;
  bool is_app_window(std::string_view window_label) const;
  // The labels of the configured windows and of the app windows, each in creation order.
  std::vector<std::string> configured_labels() const;
  std::vector<std::string> app_window_labels() const;
  std::vector<Webview> webviews() const;

 private:
  struct Entry {
    std::string label;
    std::vector<std::string> webview_labels;
    std::unique_ptr<PlatformWindow> window;
    std::string opener;
  };
  const Entry* find(std::string_view window_label) const;
  std::vector<Entry> windows_;
};

}  // namespace nib
