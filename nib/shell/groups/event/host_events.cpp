/*
 * Translates what a window backend reports into the event name and JSON payload that pages listen
 * for. host_event visits the variant with Describe, whose overload for the reported type picks
 * both; nothing is stored between calls.
 */
#include "nib/shell/groups/event/host_events.h"

#include "nib/shell/geometry_json.h"

namespace nib {
namespace {

namespace names = host_event_names;
namespace ev = window_events;
using nlohmann::json;

// There is no catch-all overload, so a new kind of WindowEvent does not compile until it is
// described here. The names are views of constants and stay valid after the HostEvent is gone.
struct Describe {
  HostEvent operator()(const ev::Resized& e) const { return {names::kResized, to_json(e.size)}; }
  HostEvent operator()(const ev::Moved& e) const { return {names::kMoved, to_json(e.position)}; }
  HostEvent operator()(const ev::Focused&) const { return {names::kFocused, nullptr}; }
  HostEvent operator()(const ev::Blurred&) const { return {names::kBlurred, nullptr}; }
  HostEvent operator()(const ev::CloseRequested&) const {
    return {names::kCloseRequested, nullptr};
  }
  HostEvent operator()(const ev::Destroyed&) const { return {names::kDestroyed, nullptr}; }
  HostEvent operator()(const ev::ScaleFactorChanged& e) const {
    // The size travels along because a new scale changes the window's device pixels.
    return {names::kScaleFactorChanged,
            json{{"scaleFactor", e.scale_factor}, {"size", to_json(e.size)}}};
  }
  HostEvent operator()(const ev::ThemeChanged& e) const {
    return {names::kThemeChanged, to_json(e.theme)};
  }
  HostEvent operator()(const ev::DragEntered& e) const {
    return {names::kDragEnter, json{{"paths", e.paths}, {"position", to_json(e.position)}}};
  }
  HostEvent operator()(const ev::DragOver& e) const {
    // No paths here: a page that needs them during the drag keeps those from the enter event.
    return {names::kDragOver, json{{"position", to_json(e.position)}}};
  }
  HostEvent operator()(const ev::DragDropped& e) const {
    return {names::kDragDrop, json{{"paths", e.paths}, {"position", to_json(e.position)}}};
  }
  HostEvent operator()(const ev::DragLeft&) const { return {names::kDragLeave, nullptr}; }
};

}  // namespace

HostEvent host_event(const WindowEvent& event) {
  return std::visit(Describe{}, event);
}

}  // namespace nib
