// Timers and the application's data folder for the Windows backend.
#include <windows.h>

#include <map>
#include <utility>

#include "nib/win32/runtime/user_data_folder.h"
#include "nib/win32/win32_platform.h"

namespace nib::win32 {
namespace {

// Thread timers of the event-loop thread, by their id; each runs once.
std::map<UINT_PTR, std::function<void()>>& pending_timers() {
  static std::map<UINT_PTR, std::function<void()>> timers;
  return timers;
}

void CALLBACK timer_fired(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  KillTimer(nullptr, id);
  auto& timers = pending_timers();
  const auto found = timers.find(id);
  if (found == timers.end()) {
    return;
  }
  std::function<void()> then = std::move(found->second);
  timers.erase(found);
  then();
}

}  // namespace

void Win32Platform::run_after(std::chrono::milliseconds delay, std::function<void()> then) {
  run_on_loop_after(delay, std::move(then));
}

void run_on_loop_after(std::chrono::milliseconds delay, std::function<void()> then) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), &timer_fired);
  if (id == 0) {
    then();  // no timer to be had: at once rather than never
    return;
  }
  pending_timers()[id] = std::move(then);
}

std::optional<std::filesystem::path> Win32Platform::data_folder(std::string_view identifier) const {
  auto folder = prepare_user_data_folder(identifier);
  if (auto* path = std::get_if<std::filesystem::path>(&folder)) {
    return *path;
  }
  return std::nullopt;
}

}  // namespace nib::win32
