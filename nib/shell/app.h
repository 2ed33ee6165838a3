#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nib/shell/window_registry.h"

namespace nib {

// A web view together with the window that holds it, found by their shared label. A handle:
// dropping it closes nothing, and it stays safe to use after its window has closed (each
// operation then fails).
class WebviewWindow {
 public:
  std::string_view label() const { return label_; }

  // Runs `script` in the page the web view holds now, at once; neither waits for the page to
  // load nor returns the script's value. Returns an error text when the script cannot be run.
  std::optional<std::string> eval(std::string script) const;

 private:
  friend class App;
  WebviewWindow(const WindowRegistry& windows, std::string label)
      : windows_(&windows), label_(std::move(label)) {}

  const WindowRegistry* windows_;
  std::string label_;
};

// The running application as the setup hook sees it.
class App {
 public:
  explicit App(const WindowRegistry& windows) : windows_(windows) {}

  // The web view labelled `label` with its window, or nothing when no web view bears the label
  // or its window is not a web-view window (some web view in it bears another label).
  std::optional<WebviewWindow> get_webview_window(std::string_view label) const;

 private:
  const WindowRegistry& windows_;
};

// Called once, on the event-loop thread, after the configured windows have been created and
// their first pages committed. Returns an error text, which is fatal, or nothing.
using SetupHook = std::function<std::optional<std::string>(App&)>;

// Called on the event-loop thread when a later start of the application handed over to this one,
// after the first window has been brought forward; `argument` is what that start was given.
using SecondStartHook = std::function<void(App&, std::string_view argument)>;

}  // namespace nib
