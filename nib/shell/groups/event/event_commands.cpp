/*
 * Connects the page-facing event commands to the shared EventBus. Each handler checks its
 * arguments, then makes one call on the bus; the bus holds all listener state, so it must outlive
 * this group, whose handlers keep a reference to it.
 */
#include "nib/shell/groups/event/event_commands.h"

#include <string>

namespace nib {
namespace {

// Page handler numbers and event ids stay exact in a page's numbers.
constexpr std::uint64_t kMaxSafeInteger = (std::uint64_t{1} << 53U) - 1;

std::string event_name(const CommandArgs& args) {
  std::string name = args.required_string("event");
  if (!is_valid_event_name(name)) {
    args.fail("event",
              "a non-empty name of letters, digits and the characters \"-\", \"/\", \":\", \"_\"");
  }
  return name;
}

nlohmann::json payload(const CommandArgs& args) {
  // A missing payload is delivered as null, the same as an explicit one.
  const nlohmann::json* value = args.find("payload");
  return value != nullptr ? *value : nlohmann::json(nullptr);
}

}  // namespace

EventCommands::EventCommands(EventBus& bus) : CommandGroup("event") {
  add("listen", [&bus](const CommandArgs& args, const CallContext& context) {
    std::string event = event_name(args);
    std::string target = args.required_string("target");
    const std::uint64_t handler = args.required_count("handler", kMaxSafeInteger);
    // The labels come from the call context, not from the arguments, so a page registers listeners
    // under its own web view.
    return nlohmann::json(bus.listen(std::move(event), std::move(target), handler,
                                     context.webview_label, context.window_label));
  });
  add("unlisten", [&bus](const CommandArgs& args, const CallContext& context) {
    const std::string event = event_name(args);
    const std::uint64_t id = args.required_count("eventId", kMaxSafeInteger);
    bus.unlisten(event, id, context.webview_label);  // an unknown id is already gone
    return nlohmann::json(nullptr);
  });
  add("emit", [&bus](const CommandArgs& args, const CallContext&) {
    // No target reaches every listener of the event, even one that asked for a particular label.
    bus.emit(event_name(args), std::nullopt, payload(args));
    return nlohmann::json(nullptr);
  });
  add("emit_to", [&bus](const CommandArgs& args, const CallContext&) {
    // A label that matches nothing is no error; listeners for "*" still get the event.
    const std::string target = args.required_string("target");
    bus.emit(event_name(args), target, payload(args));
    return nlohmann::json(nullptr);
  });
}

}  // namespace nib
