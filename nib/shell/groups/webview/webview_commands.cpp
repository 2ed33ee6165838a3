#include "nib/shell/groups/webview/webview_commands.h"

#include "nib/shell/geometry_json.h"
#include "nib/shell/texts.h"

namespace nib {

WebviewCommands::WebviewCommands(const WindowRegistry& windows)
    : CommandGroup("webview"), windows_(windows) {
  add("get_all_webviews", [this](const CommandArgs&, const CallContext&) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& webview : windows_.webviews()) {
      all.push_back({{"label", webview.webview_label}, {"windowLabel", webview.window_label}});
    }
    return all;
  });
  add("webview_position", [this](const CommandArgs& args, const CallContext& context) {
    return to_json(target(args, context).position());
  });
  add("webview_size", [this](const CommandArgs& args, const CallContext& context) {
    return to_json(target(args, context).size());
  });
  add("internal_toggle_devtools", [this](const CommandArgs& args, const CallContext& context) {
    target(args, context);  // an unknown label still fails
    return nlohmann::json(nullptr);
  });
}

PlatformWebview& WebviewCommands::target(const CommandArgs& args,
                                         const CallContext& context) const {
  const std::string label =
      args.optional_string("label").value_or(std::string(context.webview_label));
  auto webview = windows_.find_webview(label);
  if (!webview) {
    throw CommandFailure(texts::webview_not_found(label));
  }
  return webview->window->webview();
}

}  // namespace nib
