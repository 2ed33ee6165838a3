#include "src/run.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "config/app_configuration.h"
#include "config/update_settings.h"
#include "nib/core/startup_timeline.h"
#include "nib/desktop/background_mode.h"
#include "nib/desktop/deep_link.h"
#include "nib/opener/opener_service.h"
#include "nib/shell/builder.h"
#include "nib/shell/fatal.h"
#include "nib/shell/single_instance.h"
#include "nib/shell/system_launcher.h"
#include "src/context_thread.h"
#include "src/desktop_features.h"
#include "src/hosted_app_url.h"
#include "src/redirect_main_window.h"
#include "src/restart_page.h"
#include "src/startup_messages.h"

namespace quillmere {

void run(std::optional<std::string_view> argument) {
  nib::startup_mark("run");
  // Without a console a fatal error's line on standard error is seen by no one: a log keeps it.
  nib::log_fatal_errors_in(nib::platform_log_folder(identifier()));
  const DesktopFeatures features = desktop_features();
  // An autostart entry starts the program hidden; that argument is no link.
  const bool start_hidden = argument == nib::kStartHiddenArgument;
  if (start_hidden) {
    argument.reset();
  }
  // Without a link scheme the program reads no argument at all.
  const std::string_view link =
      features.deep_link_scheme.empty() ? std::string_view() : argument.value_or("");
  auto address = nib::link_address(link, features.deep_link_scheme, kHostedAppUrl);
  if (!address) {
    // A restart into an upgraded program comes back to the page the user was on.
    address = take_restart_page(identifier(), kHostedAppUrl);
  }

  auto builder = nib::Builder::default_builder();
  // An app in the background is one running copy: a later start shows its hidden window.
  if (features.single_instance || features.run_in_background) {
    auto outcome = nib::claim_instance(identifier(), address ? link : std::string_view());
    if (std::holds_alternative<nib::HandedOver>(outcome)) {
      std::exit(0);  // NOLINT(concurrency-mt-unsafe): nothing but this thread has started
    }
    if (auto* claim = std::get_if<std::unique_ptr<nib::InstanceClaim>>(&outcome)) {
      builder.single_instance(std::move(*claim), [scheme = features.deep_link_scheme](
                                                     nib::App& app, std::string_view handed) {
        open_link_in_main_window(app, handed, scheme);
      });
    }
    // Without a bus or runtime folder to claim in, the program runs on as if alone.
  }
  builder.remember_window(features.remember_window);
  builder.app_windows(std::string(kHostedAppUrl));
  builder.app_badge(features.badge);
  builder.run_in_background(features.run_in_background, start_hidden);
  builder.updates(update_settings(kHostedAppUrl));
  if (address) {
    builder.setup(redirect_main_window_to(*address));
  } else {
    builder.setup(redirect_main_window);
  }
  builder.add_service(nib::opener::make_service(nib::platform_system_launcher()));

  nib::Context context = make_app_context_on_thread();
  nib::startup_mark("app-context-made");
  if (features.zoom) {
    // The brand turns on what the configuration leaves off: page zoom in every window.
    for (nib::WindowDefinition& window : context.config.app.windows) {
      window.zoom_hotkeys_enabled = true;
    }
  }

  const nib::BuildFailure failure = std::move(builder).run(std::move(context));
  nib::fatal_error(std::string(messages::kErrorWhileRunning) + failure.message);
}

}  // namespace quillmere
