#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "nib/core/window_definition.h"
#include "nib/gtk/gobject_ref.h"
#include "nib/shell/platform_host.h"

namespace nib::gtk {

// The web engine environment the application's web views share: the per-user data folder with
// its persistent cookies, storage and cache, the web context with the private and channel
// schemes, the user's language, and the engine settings chosen for start-up time and memory.
class WebkitEnvironment {
 public:
  // Made from the first window's definition. Fails with an error text when the data folder
  // (the user's data directory joined with `identifier`) is missing and cannot be created.
  static std::variant<std::unique_ptr<WebkitEnvironment>, std::string> create(
      const WindowDefinition& definition, std::string_view identifier, PlatformHost& host);

  WebKitWebContext* context() const { return context_.get(); }

  // Whether the web views composite with the GPU (see rendering_mode.h).
  WebKitHardwareAccelerationPolicy acceleration_policy() const { return acceleration_policy_; }

 private:
  WebkitEnvironment(GObjectRef<WebKitWebContext> context, WebKitHardwareAccelerationPolicy policy)
      : context_(std::move(context)), acceleration_policy_(policy) {}

  GObjectRef<WebKitWebContext> context_;
  WebKitHardwareAccelerationPolicy acceleration_policy_;
};

}  // namespace nib::gtk
