#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "nib/desktop/window_placement.h"

namespace nib {

// What the memory has seen of the window outside full screen: its normal rectangle (neither
// maximized nor full screen) and whether it was maximized.
struct RememberedShape {
  std::optional<DesktopRect> normal;
  bool maximized = false;
};

// The placement saved for a window that is at `now`, updating `seen`. Only the normal and the
// maximized state are saved: full screen is mostly a page's element (a video) asking for it, and
// a window that came back full screen at the next start would have no frame and no key to leave
// it. While full screen, the state saved is the one the window had before it.
WindowPlacement placement_to_save(const WindowPlacement& now, RememberedShape& seen);

// Remembers where the main window was: reads the saved placement once at start (clamped to the
// displays that exist then) and saves the window's placement when it changes, at most once per
// quiet period after the last change, and at once when the window closes.
//
// While the window is maximized or full screen the saved position and size stay those of its
// normal state, so that un-maximizing after a restart brings back the size the user chose.
// Full screen itself is never remembered (see placement_to_save).
class WindowMemory {
 public:
  // Runs `then` on the event loop once `delay` has passed.
  using Schedule = std::function<void(std::chrono::milliseconds delay, std::function<void()> then)>;

  static constexpr std::chrono::milliseconds kQuietPeriod{400};

  // Where the window is now, or nothing once it is gone.
  using Current = std::function<std::optional<WindowPlacement>()>;

  WindowMemory(std::filesystem::path file, Schedule schedule, Current current);

  // The saved placement fitted to `displays`, or nothing (missing, unreadable or malformed file,
  // no display known): the definition's own geometry is used then.
  std::optional<WindowPlacement> restored(const std::vector<DisplayArea>& displays,
                                          std::size_t primary, const SizeLimits& limits) const;

  // The window moved, was resized or changed state; where it is once the quiet period has passed
  // without another change is saved.
  void changed();
  // The window is closing: where it is now is saved at once.
  void closing();

 private:
  struct Pending {
    std::filesystem::path file;
    Current current;
    RememberedShape shape;
    unsigned generation = 0;
    void save();
  };

  std::shared_ptr<Pending> pending_;
  Schedule schedule_;
};

}  // namespace nib
