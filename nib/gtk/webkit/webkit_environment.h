#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "nib/core/window_definition.h"
#include "nib/gtk/system/gobject_ref.h"
#include "nib/gtk/webkit/desktop_notifier.h"
#include "nib/gtk/webkit/launcher_badge.h"
#include "nib/gtk/webkit/permission_prompts.h"
#include "nib/gtk/webkit/spell_checking.h"
#include "nib/shell/platform_host.h"

namespace nib::gtk {

// The web engine environment the application's web views share: the per-user data folder with
// its persistent cookies, storage and cache, the web context with the private and channel
// schemes, the user's language, spell checking, and the engine settings chosen for start-up time
// and memory.
class WebkitEnvironment {
 public:
  // Made from the first window's definition. Fails with an error text when the data folder
  // (the user's data directory joined with `identifier`) is missing and cannot be created.
  static std::variant<std::unique_ptr<WebkitEnvironment>, std::string> create(
      const WindowDefinition& definition, std::string_view identifier, PlatformHost& host);

  WebKitWebContext* context() const { return context_.get(); }

  // The remembered permission answers and their prompts, shared by the web views.
  PermissionPrompts& permissions() const { return *permissions_; }

  // Spell checking for the web views, off until the user first types.
  SpellChecking& spell_checking() const { return *spell_checking_; }

  // The pages' notifications on the desktop, shared by the web views.
  DesktopNotifier& notifier() const { return *notifier_; }

  // The app's badge on the launcher, for the web views that have the Badging API.
  LauncherBadge& launcher_badge() const { return *launcher_badge_; }

  // Whether the web views composite with the GPU (see rendering_mode.h).
  WebKitHardwareAccelerationPolicy acceleration_policy() const { return acceleration_policy_; }

 private:
  WebkitEnvironment(GObjectRef<WebKitWebContext> context, WebKitHardwareAccelerationPolicy policy,
                    std::unique_ptr<PermissionPrompts> permissions, std::string identifier)
      : context_(std::move(context)),
        acceleration_policy_(policy),
        permissions_(std::move(permissions)),
        spell_checking_(std::make_unique<SpellChecking>(context_.get())),
        notifier_(std::make_unique<DesktopNotifier>(identifier)),
        launcher_badge_(std::make_unique<LauncherBadge>(std::move(identifier))) {}

  GObjectRef<WebKitWebContext> context_;
  WebKitHardwareAccelerationPolicy acceleration_policy_;
  std::unique_ptr<PermissionPrompts> permissions_;
  std::unique_ptr<SpellChecking> spell_checking_;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::unique_ptr<LauncherBadge> launcher_badge_;
};

}  // namespace nib::gtk
