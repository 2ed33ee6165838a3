#include "nib/shell/groups/event/event_bus.h"

#include <algorithm>
#include <utility>

#include "nib/shell/private_origin.h"

namespace nib {

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

std::uint64_t EventBus::listen(std::string event, std::string target, std::uint64_t handler,
                               std::string_view webview_label, std::string_view window_label) {
  const std::uint64_t id = next_id_++;
  listeners_.push_back({id, std::move(event), std::move(target), handler,
                        std::string(webview_label), std::string(window_label)});
  return id;
}

bool EventBus::unlisten(std::string_view event, std::uint64_t id, std::string_view webview_label) {
  const auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
    return l.id == id && l.event == event && l.webview_label == webview_label;
  });
  if (it == listeners_.end()) {
    return false;
  }
  listeners_.erase(it);
  return true;
}

bool EventBus::reaches(const Listener& listener, const std::optional<std::string>& target) {
  return !target || listener.target == "*" || listener.target == *target ||
         listener.webview_label == *target || listener.window_label == *target;
}

void EventBus::emit(std::string_view event, const std::optional<std::string>& target,
                    const nlohmann::json& payload) const {
  // A handler may not run host code synchronously, so the list cannot change while it is read;
  // it is still copied because delivery reaches into the platform.
  const std::vector<Listener> current = listeners_;
  for (const Listener& listener : current) {
    if (listener.event != event || !reaches(listener, target)) {
      continue;
    }
    auto webview = windows_.find_webview(listener.webview_label);
    if (webview) {
      (void)webview->window->webview().evaluate_script(
          event_delivery_script(listener.handler, event, listener.id, payload));
    }
  }
}

void EventBus::drop_webview(std::string_view webview_label) {
  std::erase_if(listeners_,
                [&](const Listener& listener) { return listener.webview_label == webview_label; });
}

std::string event_delivery_script(std::uint64_t handler, std::string_view event, std::uint64_t id,
                                  const nlohmann::json& payload) {
  const nlohmann::json message{{"event", event}, {"id", id}, {"payload", payload}};
  // ASCII-only JSON is a valid script expression (no raw line or paragraph separators). The
  // origin test keeps an event from reaching a remote document the web view has just committed
  // to, before the host has heard of it (a page can neither fake its origin nor replace
  // window.__nibChannel).
  return "if(window.location.origin===\"" + std::string(kPrivateOrigin) +
         "\"&&window.__nibChannel)window.__nibChannel.deliver(" + std::to_string(handler) + "," +
         message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ");";
}

}  // namespace nib
