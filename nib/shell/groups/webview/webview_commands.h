#pragma once

#include "nib/shell/command_group.h"
#include "nib/shell/window_registry.h"

namespace nib {

// The `webview` group: the list of web views, a web view's position and size (optional "label"
// argument, otherwise the calling web view), and internal_toggle_devtools, which does nothing
// because developer tools are always off.
class WebviewCommands final : public CommandGroup {
 public:
  explicit WebviewCommands(const WindowRegistry& windows);

 private:
  PlatformWebview& target(const CommandArgs& args, const CallContext& context) const;

  const WindowRegistry& windows_;
};

}  // namespace nib
