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
  // The window must not be registered yet (see contains()).
  void add(std::string window_label, std::vector<std::string> webview_labels,
           std::unique_ptr<PlatformWindow> window);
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
  std::vector<Webview> webviews() const;

 private:
  struct Entry {
    std::string label;
    std::vector<std::string> webview_labels;
    std::unique_ptr<PlatformWindow> window;
  };
  std::vector<Entry> windows_;
};

}  // namespace nib
