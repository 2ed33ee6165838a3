/*
 * Collects the parts of an application and then runs it. The setters store what they are given and
 * return the builder for chaining; run() moves the stored parts out, so a builder serves for one
 * run. The context is checked before the platform is made, then the services are initialised in
 * the order they were added, and the desktop settings are handed over just before the event loop.
 */
#include "nib/shell/builder.h"

#include <cstdlib>
#include <exception>
#include <utility>
#include <variant>

#include "nib/core/browser_arguments.h"
#include "nib/shell/application.h"
#include "nib/shell/test_seam.h"
#include "nib/shell/texts.h"

namespace nib {

Builder& Builder::add_service(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  hook_ = std::move(hook);
  return *this;
}

Builder& Builder::single_instance(std::unique_ptr<InstanceClaim> claim, SecondStartHook hook) {
  desktop_.claim = std::move(claim);
  desktop_.second_start = std::move(hook);
  return *this;
}

Builder& Builder::remember_window(bool remember) {
  desktop_.remember_window = remember;
  return *this;
}

Builder& Builder::app_windows(std::string app_origin) {
  desktop_.app_origin = std::move(app_origin);
  return *this;
}

Builder& Builder::app_badge(bool on) {
  desktop_.app_badge = on;
  return *this;
}

Builder& Builder::run_in_background(bool on, bool start_hidden) {
  desktop_.run_in_background = on;
  // Starting hidden counts only together with background running: (false, true) stores false for
  // both.
  desktop_.start_hidden = on && start_hidden;
  return *this;
}

Builder& Builder::updates(update::UpdateSettings settings) {
  desktop_.updates = std::move(settings);
  return *this;
}

BuildFailure Builder::run(Context context) && {
  if (test_seam_forces("build")) {
    return {texts::forced_failure("build")};
  }
  if (context.assets == nullptr) {
    return {texts::required_value_absent("the asset table of the context")};
  }
  if (auto conflict = browser_arguments_conflict(context.config.app.windows)) {
    return {std::move(*conflict)};
  }
  auto made = make_platform(context.config.identity);
  if (auto* error = std::get_if<std::string>(&made)) {
    return {std::move(*error)};
  }

  {
    // The inner scope destroys the application before std::exit(), which runs no destructors of
    // local objects.
    Application application(std::move(context),
                            std::move(std::get<std::unique_ptr<Platform>>(made)), std::move(hook_),
                            platform_system_launcher());
    const auto& plugin_settings = application.context().config.plugins;
    for (auto& service : services_) {
      // Copied because the service is moved away below, while the duplicate error still needs its
      // name.
      const std::string name(service->name());
      const auto settings = plugin_settings.find(name);
      try {
        // A service without an entry in the plugin settings gets a null pointer. A standard
        // exception ends the run with its text as the failure.
        service->initialize(settings == plugin_settings.end() ? nullptr : &settings->second);
      } catch (const std::exception& error) {
        return {error.what()};
      }
      if (!application.add_service(std::move(service))) {
        return {texts::duplicate_service(name)};
      }
    }
    application.set_desktop(std::move(desktop_));
    application.run();
  }
  std::exit(0);  // NOLINT(concurrency-mt-unsafe): the event loop has ended; no thread is left
}

}  // namespace nib
