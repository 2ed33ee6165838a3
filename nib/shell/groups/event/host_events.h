#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "nib/shell/window_event.h"

namespace nib {

// Names of the events the host itself sends to listeners.
namespace host_event_names {
inline constexpr std::string_view kResized = "nib://resize";
inline constexpr std::string_view kMoved = "nib://move";
inline constexpr std::string_view kFocused = "nib://focus";
inline constexpr std::string_view kBlurred = "nib://blur";
inline constexpr std::string_view kCloseRequested = "nib://close-requested";
inline constexpr std::string_view kDestroyed = "nib://destroyed";
inline constexpr std::string_view kScaleFactorChanged = "nib://scale-change";
inline constexpr std::string_view kThemeChanged = "nib://theme-changed";
inline constexpr std::string_view kDragEnter = "nib://drag-enter";
inline constexpr std::string_view kDragOver = "nib://drag-over";
inline constexpr std::string_view kDragDrop = "nib://drag-drop";
inline constexpr std::string_view kDragLeave = "nib://drag-leave";
inline constexpr std::string_view kMenu = "nib://menu";
}  // namespace host_event_names

struct HostEvent {
  std::string_view name;
  nlohmann::json payload;
};

// The event name and payload pages receive for what a backend reported.
HostEvent host_event(const WindowEvent& event);

}  // namespace nib
