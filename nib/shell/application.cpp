/*
 * Runs the application from its first window to the end of the event loop. run() starts a chain in
 * which each configured window's first committed page leads create_window to the next definition,
 * and the end of the list leads to the setup hook. Meanwhile the platform calls back for assets,
 * channel calls, navigation, menus and closing windows. These paths share the window registry and
 * the listeners, resources and menus in state_, which window_destroyed clears in step with the
 * registry. A failure in the start-up chain is fatal.
 */
#include "nib/shell/application.h"

#include <memory>
#include <utility>
#include <variant>

#include "nib/assets/preconnect.h"
#include "nib/assets/serve_asset.h"
#include "nib/core/startup_timeline.h"
#include "nib/shell/app_window_title.h"
#include "nib/shell/builtin_groups.h"
#include "nib/shell/channel_script.h"
#include "nib/shell/connection_warm_up.h"
#include "nib/shell/fatal.h"
#include "nib/shell/groups/event/host_events.h"
#include "nib/shell/private_origin.h"
#include "nib/shell/start_address.h"
#include "nib/shell/test_seam.h"
#include "nib/shell/texts.h"

namespace nib {
namespace {

[[noreturn]] void fail_setup(std::string_view error) {
  fatal_error(std::string(texts::kFailedToSetupApp) + std::string(error));
}

}  // namespace

// The parameters are moved from in the initialiser list, so everything after that uses the
// members. channel_ is handed windows_ and router_, which are declared before it and therefore
// already constructed.
Application::Application(Context context, std::unique_ptr<Platform> platform, SetupHook hook,
                         SystemLauncher& launcher)
    : context_(std::move(context)),
      platform_(std::move(platform)),
      channel_(context_.access, windows_, router_),
      hook_(std::move(hook)),
      page_scripts_{std::string(channel_script())},
      launcher_(launcher) {
  register_builtin_groups(router_, context_, windows_, platform_->displays(), state_);
}

// The scripts are fetched before the service is moved away, but are added only once the router has
// accepted it, so a refused service leaves no script behind.
bool Application::add_service(std::unique_ptr<Service> service) {
  std::vector<std::string> scripts = service->page_scripts();
  if (!router_.add(std::move(service))) {
    return false;
  }
  for (std::string& script : scripts) {
    page_scripts_.push_back(std::move(script));
  }
  return true;
}

void Application::run() {
  if (auto script = test_seam_page_script()) {
    page_scripts_.push_back(*std::move(script));
  }
  platform_->run_event_loop(*this, [this] {
    startup_mark("event-loop-ready");
    // Must come before create_window(0): show_tray() may mark the first window's definition as not
    // visible.
    show_tray();
    create_window(0);
  });
}

// Creates the first window at or after `index` whose definition has `create` set. With three
// definitions, the middle one not to be created, the calls are 0, 1 and 3: the second skips to
// definition 2, and the third finds the end and calls the setup hook.
void Application::create_window(std::size_t index) {
  // Stops the whole chain, so the setup hook isn't reached from here either.
  if (session_ended_) {
    return;
  }
  const auto& definitions = context_.config.app.windows;
  while (index < definitions.size() && !definitions[index].create) {
    ++index;
  }
  if (index == definitions.size()) {
    call_setup_hook();
    return;
  }
  const WindowDefinition& definition = definitions[index];
  if (test_seam_forces("window")) {
    fail_setup(texts::forced_failure("window"));
  }
  if (windows_.contains(definition.label)) {
    fail_setup(texts::duplicate_window(definition.label));
  }

  // The warm-up address is worked out before `address` is moved into the setup below.
  std::string address = start_address(definition.url);
  std::string warm_up =
      platform_->warms_connections() ? warm_up_address(address, desktop_.app_origin) : "";
  WindowSetup setup{
      .definition = &definition,
      .start_address = std::move(address),
      .page_scripts = page_scripts_,
      .icon = context_.default_window_icon,
      .background = context_.start_page_background,
      .identifier = context_.config.identity.identifier,
      .product_name = context_.config.identity.product_name,
      .placement = remembered_placement(definition),
      .warm_up_address = std::move(warm_up),
      .updates = desktop_.updates ? &*desktop_.updates : nullptr,
      .zoom = page_zoom(definition),
      .badge = app_badge(),
      .related = std::nullopt,
  };
  // A backend may report the first page before create_window() returns. The window is in the
  // registry only once it has returned, so such an early report waits until then: whatever the
  // report starts (the next window, the setup hook) must find this window.
  enum class Progress { creating, committed_while_creating, registered };
  // Shared with the callback, which may run after this function has returned and its locals are
  // gone.
  auto progress = std::make_shared<Progress>(Progress::creating);
  WindowCreation created = platform_->create_window(setup, [this, index, progress] {
    if (*progress == Progress::creating) {
      *progress = Progress::committed_while_creating;
      return;
    }
    create_window(index + 1);
  });
  if (auto* error = std::get_if<std::string>(&created)) {
    fail_setup(*error);
  }
  // A configured window holds one web view, which bears the window's own label.
  windows_.add(definition.label, {definition.label},
               std::move(std::get<std::unique_ptr<PlatformWindow>>(created)));
  // Read before the state is overwritten: a report that came early is made up for below, while one
  // that comes from now on continues the chain from the callback itself.
  const bool committed = *progress == Progress::committed_while_creating;
  *progress = Progress::registered;
  if (committed) {
    create_window(index + 1);
  }
}

void Application::call_setup_hook() {
  if (!hook_) {
    answer_second_starts();
    return;
  }
  // Emptying hook_ before the call keeps the hook from running a second time.
  SetupHook hook = std::exchange(hook_, nullptr);
  startup_mark("setup-hook");
  if (test_seam_forces("hook")) {
    fail_setup(texts::forced_failure("hook"));
  }
  App app(windows_);
  if (auto error = hook(app)) {
    fail_setup(*error);
  }
  // Reached only when the hook reported no error, since fail_setup doesn't return.
  answer_second_starts();
}

AssetResponse Application::serve_private_asset(std::string_view request_uri) {
  AssetResponse answer = serve_asset(*context_.assets, request_uri, kPrivateOrigin);
  // The counterpart of the warm-up address in create_window: a platform that warms connections
  // gets that address, and on others the response is given the preconnect instead.
  if (!platform_->warms_connections()) {
    add_preconnect(answer, desktop_.app_origin);
  }
  return answer;
}

ChannelReply Application::handle_channel_call(const ChannelRequest& request) {
  return channel_.handle(request);
}

TopNavigation Application::answer_top_navigation(const TopNavigationRequest& request) {
  const TopNavigation decided = decide_top_navigation(request);
  if (decided == TopNavigation::system_handler) {
    // As for a new window: a handler that cannot be started leaves the page as it is.
    (void)launcher_.open_with_default_handler(request.address);
  }
  return decided;
}

std::string Application::app_window_title(std::string_view page_title,
                                          std::string_view page_address) {
  return nib::app_window_title(page_title, page_address, desktop_.app_origin);
}

// set_up_ separates the two cases: until it is set, a window that can't be created ends the
// program.
void Application::window_creation_failed(std::string_view error) {
  if (!set_up_) {
    fail_setup(error);
  }
  // After start-up the window stays as it is, and the user can go on.
  log_error(std::string(texts::kWebviewRefused) + std::string(error));
}

// The order matters. The web views are found through the registry, so their listeners and
// resources have to be dropped before the window is removed; the destroyed event follows the
// removal, and the test for the last window comes at the end, when the registry no longer counts
// this one.
void Application::window_destroyed(std::string_view label) {
  // The window's own pages are gone: the event reaches the other windows' listeners.
  for (const auto& webview : windows_.webviews()) {
    if (webview.window_label == label) {
      state_.events.drop_webview(webview.webview_label);
      state_.resources.drop_webview(webview.webview_label);
    }
  }
  state_.menus.forget_window(label);
  const std::string destroyed(label);  // `label` may belong to the window removed next
  windows_.remove(destroyed);
  window_event(destroyed, window_events::Destroyed{});
  window_gone(destroyed);
  if (windows_.empty() && !quitting_) {
    quitting_ = true;  // the app windows closed with the last configured window end here too
    platform_->quit_event_loop();
  }
}

}  // namespace nib

namespace nib {

void Application::window_event(std::string_view window_label, const WindowEvent& event) {
  remembered_window_event(window_label, event);
  const HostEvent described = host_event(event);
  state_.events.emit(described.name, std::string(window_label), described.payload);
}

// The listeners were registered by the page that has just been replaced. Resources aren't touched
// here; they are dropped when the window is destroyed.
void Application::page_committed(std::string_view webview_label) {
  state_.events.drop_webview(webview_label);
}

void Application::session_ending() {
  // Set first, so that a first-page report arriving from now on creates no further window.
  session_ended_ = true;
  if (windows_.empty()) {
    platform_->quit_event_loop();  // the first window is still to come
    return;
  }
  for (const std::string& label : windows_.window_labels()) {
    // Each label is looked up when its turn comes, and one that no longer names a window is
    // skipped.
    if (PlatformWindow* window = windows_.find_window(label)) {
      window->end_session();  // the loop ends when the last one is destroyed
    }
  }
}

void Application::menu_item_activated(std::string_view window_label, std::uint64_t item_rid) {
  (void)window_label;
  MenuNode* item = state_.menus.find_shown(item_rid);
  if (item == nullptr) {
    return;  // the menu changed while it was open
  }
  // The mark is switched and the menus refreshed before the event goes out, so listeners run
  // against the new state.
  if (item->kind == MenuKind::check) {
    item->checked = !item->checked;
    state_.menus.refresh();
  }
  // The payload is the item's own id, not the resource number by which it was looked up, and no
  // window label is given as the target.
  state_.events.emit(host_event_names::kMenu, std::nullopt, nlohmann::json(item->id));
}

}  // namespace nib
