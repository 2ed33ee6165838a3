#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/shell/window_registry.h"

namespace nib {

// Event names are non-empty and use only ASCII letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// The event listeners of the pages of every web view, and their delivery. A listener lives in
// its page: the host keeps its name, what it listens to and the page's handler number, and
// delivers by running the channel script's delivery function in that web view. Listeners of a
// web view are dropped when it commits a new document or is destroyed.
class EventBus {
 public:
  struct Listener {
    std::uint64_t id;
    std::string event;
    std::string target;  // a window or web-view label, or "*" for any
    std::uint64_t handler;
    std::string webview_label;
    std::string window_label;
  };

  explicit EventBus(const WindowRegistry& windows) : windows_(windows) {}

  // Returns the new listener's event id.
  std::uint64_t listen(std::string event, std::string target, std::uint64_t handler,
                       std::string_view webview_label, std::string_view window_label);
  // Drops a listener of the calling web view; false when it has none with that name and id.
  bool unlisten(std::string_view event, std::uint64_t id, std::string_view webview_label);

  // Delivers to every listener of `event` that the target reaches (see reaches()).
  void emit(std::string_view event, const std::optional<std::string>& target,
            const nlohmann::json& payload) const;

  void drop_webview(std::string_view webview_label);
  const std::vector<Listener>& listeners() const { return listeners_; }

  // Whether an event sent to `target` (nothing: to everyone) reaches `listener`: a global event
  // reaches all; one sent to a label reaches listeners in the web view or window of that label
  // and listeners that asked for that label or for "*".
  static bool reaches(const Listener& listener, const std::optional<std::string>& target);

 private:
  const WindowRegistry& windows_;
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

// The script that hands one event to handler number `handler` of the page's channel script.
std::string event_delivery_script(std::uint64_t handler, std::string_view event, std::uint64_t id,
                                  const nlohmann::json& payload);

}  // namespace nib
