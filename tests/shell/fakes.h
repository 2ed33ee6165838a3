#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nib/shell/platform.h"
#include "nib/shell/system_launcher.h"
#include "nib/shell/window_registry.h"

namespace nib::testing {

class FakeWebview final : public PlatformWebview {
 public:
  std::optional<std::string> evaluate_script(std::string script) override {
    // Recorded before the error is returned, so a test that sets evaluation_error still sees what
    // was tried.
    scripts.push_back(std::move(script));
    return evaluation_error;
  }
  PhysicalPosition position() const override { return {0, 0}; }
  PhysicalSize size() const override { return {1200, 800}; }

  std::vector<std::string> scripts;
  std::optional<std::string> evaluation_error;
};

// A window whose every answer can be set by the test.
class FakeWindow final : public PlatformWindow {
 public:
  PlatformWebview& webview() override { return web; }
  std::string title() const override { return window_title; }
  PhysicalPosition inner_position() const override { return {10, 20}; }
  PhysicalPosition outer_position() const override { return frame_position; }
  PhysicalSize inner_size() const override { return {1200, 800}; }
  PhysicalSize outer_size() const override { return {1200, 820}; }
  double scale_factor() const override { return 1.5; }
  Theme theme() const override { return Theme::dark; }
  std::optional<Monitor> current_monitor() const override { return std::nullopt; }
  bool is_focused() const override { return true; }
  bool is_maximized() const override { return maximized; }
  bool is_minimized() const override { return false; }
  bool is_fullscreen() const override { return false; }
  bool is_visible() const override { return true; }
  bool is_decorated() const override { return true; }
  bool is_resizable() const override { return resizable; }
  bool is_maximizable() const override { return true; }
  bool is_minimizable() const override { return true; }
  bool is_closable() const override { return true; }
  bool is_always_on_top() const override { return false; }
  bool is_enabled() const override { return true; }
  void set_maximized(bool value) override { maximized = value; }
  void present(std::string_view startup_id) override { presented.emplace_back(startup_id); }
  void request_close() override { ++close_requests; }
  void end_session() override { ++sessions_ended; }
  void close_now() override { on_close_now(); }  // may delete this window
  std::optional<std::string> set_menu(const MenuNode* menu) override {
    menu_bars.push_back(menu == nullptr ? "" : menu_outline(*menu));
    return std::nullopt;
  }
  std::optional<std::string> popup_menu(const MenuNode& menu,
                                        std::optional<MenuPosition> position) override {
    popups.emplace_back(menu_outline(menu), position);
    return std::nullopt;
  }

  // A menu as text: items in brackets, "text" or the predefined item's name, "*" after a checked
  // item, "-" after a disabled one, "(accelerator)".
  static std::string menu_outline(const MenuNode& node) {
    // A separator is written "---" whatever its text; other predefined items show node.text. An
    // enabled submenu "File" holding "Open" and a separator gives "File[Open,---]", and a checked,
    // disabled item "Wrap" gives "Wrap*-".
    std::string text =
        node.kind == MenuKind::predefined && node.predefined == PredefinedItem::separator
            ? "---"
            : node.text;
    if (node.checked) text += "*";
    if (!node.enabled) text += "-";
    if (node.accelerator) text += "(" + node.accelerator->text() + ")";
    if (node.holds_items()) {
      text += "[";
      for (std::size_t i = 0; i < node.items.size(); ++i) {
        text += (i > 0 ? "," : "") + menu_outline(*node.items[i]);
      }
      text += "]";
    }
    return text;
  }

  FakeWebview web;
  std::vector<std::string> menu_bars;  // every menu bar shown, in order
  std::vector<std::pair<std::string, std::optional<MenuPosition>>> popups;
  std::vector<std::string> presented;  // the start-up id of each present()
  std::string window_title = "quillmere";
  int close_requests = 0;
  int sessions_ended = 0;
  std::function<void()> on_close_now = [] {};
  PhysicalPosition frame_position{10, 0};
  bool maximized = false;
  bool resizable = true;
};

class FakeDisplays final : public Displays {
 public:
  std::vector<Monitor> available_monitors() const override { return {screen}; }
  std::optional<Monitor> primary_monitor() const override { return screen; }
  std::optional<Monitor> monitor_from_point(double x, double y) const override {
    // The bounds are half open: x = 1919 is on the screen and 1920 is not. The point is compared
    // with the size alone, so this holds while the screen sits at 0, 0.
    if (x >= 0 && y >= 0 && x < screen.size.width && y < screen.size.height) {
      return screen;
    }
    return std::nullopt;
  }
  std::optional<CursorPosition> cursor_position() const override { return std::nullopt; }

  // The work area is 40 shorter than the screen, so a test can tell the two apart.
  Monitor screen{"screen", {1920, 1080}, {0, 0}, 1, {{0, 0}, {1920, 1040}}};
};

// Runs the "event loop" synchronously: on_ready, then whatever the test scripted.
class FakePlatform final : public Platform {
 public:
  void run_event_loop(PlatformHost& host, std::function<void()> on_ready) override {
    host_ = &host;
    on_ready();
    if (after_ready) {
      after_ready(*this);
    }
  }
  void quit_event_loop() override { ++quits; }
  WindowCreation create_window(const WindowSetup& setup,
                               std::function<void()> first_page_committed) override {
    setups.push_back(setup);
    if (commit_at_once) {
      first_page_committed();  // as a backend that loads the first page synchronously
    }
    commits.push_back(std::move(first_page_committed));
    auto window = std::make_unique<FakeWindow>();
    // A window closed by the program goes as a backend's does: it reports itself destroyed.
    window->on_close_now = [this, label = setup.definition->label] {
      closed_now.push_back(label);
      host_->window_destroyed(label);
    };
    windows.push_back(window.get());
    return std::unique_ptr<PlatformWindow>(std::move(window));
  }
  const Displays& displays() const override { return fake_displays; }
  std::optional<std::filesystem::path> data_folder(std::string_view) const override { return data; }
  bool warms_connections() const override { return warms; }

  // Valid once run_event_loop has been entered; before that host_ is null.
  PlatformHost& host() { return *host_; }

  FakeDisplays fake_displays;
  std::optional<std::filesystem::path> data;  // the application's data folder, if any
  bool commit_at_once = false;
  bool warms = false;  // opens warm-up connections itself, as the Linux backend does
  std::function<void(FakePlatform&)> after_ready;
  std::vector<WindowSetup> setups;
  std::vector<std::function<void()>> commits;
  std::vector<FakeWindow*> windows;     // closed ones dangle
  std::vector<std::string> closed_now;  // labels of the windows the program closed
  int quits = 0;

 private:
  PlatformHost* host_ = nullptr;
};

class RecordingLauncher final : public SystemLauncher {
 public:
  std::optional<std::string> launch_default_handler(std::string_view url) override {
    opened.emplace_back(url);
    return std::nullopt;
  }
  std::optional<std::string> open_with_program(std::string_view, std::string_view) override {
    return "not expected";
  }
  void reveal_in_file_manager(const std::filesystem::path&) override {}

  std::vector<std::string> opened;
};

// Adds the two windows most command tests use, "main" and "other", each with one web view of its
// own label; returns them in that order.
inline std::pair<FakeWindow*, FakeWindow*> add_main_and_other(WindowRegistry& windows) {
  auto main = std::make_unique<FakeWindow>();
  auto other = std::make_unique<FakeWindow>();
  // Taken before the moves below, which hand both windows to the registry; the pointers stay good
  // while it holds them.
  std::pair<FakeWindow*, FakeWindow*> added{main.get(), other.get()};
  windows.add("main", {"main"}, std::move(main));
  windows.add("other", {"other"}, std::move(other));
  return added;
}

}  // namespace nib::testing
