/*
 * Reads a window's placement at start and writes it back after changes. The file, the window
 * query, the remembered shape and a change counter sit in one shared block, which delayed saves
 * refer to weakly. Each change or closing raises the counter, and a delayed save that finds a
 * different number does nothing.
 */
#include "nib/desktop/window_memory.h"

#include <utility>

#include "nib/desktop/window_state_file.h"

namespace nib {

WindowMemory::WindowMemory(std::filesystem::path file, Schedule schedule, Current current)
    : pending_(std::make_shared<Pending>()), schedule_(std::move(schedule)) {
  pending_->file = std::move(file);
  pending_->current = std::move(current);
}

std::optional<WindowPlacement> WindowMemory::restored(const std::vector<DisplayArea>& displays,
                                                      std::size_t primary,
                                                      const SizeLimits& limits) const {
  const auto saved = read_window_state(pending_->file);
  if (!saved) {
    return std::nullopt;
  }
  auto placed = clamp_placement(*saved, displays, primary, limits);
  if (placed) {
    // A file written while full screen was still saved that way: it comes back as the window
    // was underneath.
    placed->fullscreen = false;
    // Seeds the shape, so a window restored maximized still has its normal rectangle when it is
    // saved before being un-maximized.
    pending_->shape = {placed->rect, placed->maximized};
  }
  return placed;
}

WindowPlacement placement_to_save(const WindowPlacement& now, RememberedShape& seen) {
  if (!now.fullscreen) {
    seen.maximized = now.maximized;
    if (!now.maximized) {
      seen.normal = now.rect;
    }
  }
  return {seen.normal.value_or(now.rect), seen.maximized, false};
}

void WindowMemory::Pending::save() {
  auto now = current ? current() : std::nullopt;
  if (!now) {
    return;
  }
  // A failed save leaves the previous file; the next change tries again.
  (void)write_file_atomically(file, format_window_state(placement_to_save(*now, shape)));
}

void WindowMemory::changed() {
  const unsigned generation = ++pending_->generation;
  if (!schedule_) {
    pending_->save();
    return;
  }
  // The weak pointer lets the timer outlive the memory: after destruction lock() gives null and
  // nothing is saved.
  schedule_(kQuietPeriod, [weak = std::weak_ptr<Pending>(pending_), generation] {
    const auto pending = weak.lock();
    if (pending && pending->generation == generation) {
      pending->save();
    }
  });
}

void WindowMemory::closing() {
  // Makes waiting delayed saves stale, so none of them saves again after this.
  ++pending_->generation;
  pending_->save();
}

}  // namespace nib
