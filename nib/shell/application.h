#pragma once

#include <memory>
#include <string>
#include <vector>

#include "nib/desktop/window_memory.h"
#include "nib/shell/app.h"
#include "nib/shell/command_channel.h"
#include "nib/shell/command_router.h"
#include "nib/shell/context.h"
#include "nib/shell/desktop_behaviour.h"
#include "nib/shell/groups/host_state.h"
#include "nib/shell/platform.h"
#include "nib/shell/system_launcher.h"
#include "nib/shell/window_registry.h"

namespace nib {

// The running application: owns the context, the platform, the windows and the command groups,
// and answers what the platform asks while the event loop runs.
//
// On the loop's first event it creates the configured windows one after the other, each once
// the previous one has committed its first page, then calls the setup hook once. When the last
// window has closed the loop ends.
class Application final : public PlatformHost {
 public:
  // Registers the built-in command groups.
  Application(Context context, std::unique_ptr<Platform> platform, SetupHook hook,
              SystemLauncher& launcher);

  const Context& context() const { return context_; }

  // Takes over an initialised service and its page scripts. Returns false, keeping nothing, when
  // a service or built-in group of that name exists already.
  bool add_service(std::unique_ptr<Service> service);

  // Set before run().
  void set_desktop(DesktopBehaviour desktop);

  // Runs the event loop; returns once the last window has closed.
  void run();

  // PlatformHost
  AssetResponse serve_private_asset(std::string_view request_uri) override;
  ChannelReply handle_channel_call(const ChannelRequest& request) override;
  void new_window_requested(std::string_view url) override;
  NewWindowAction answer_new_window(const NewWindowRequest& request) override;
  void app_window_closed() override;
  TopNavigation answer_top_navigation(const TopNavigationRequest& request) override;
  std::string app_window_title(std::string_view page_title, std::string_view page_address) override;
  void window_destroyed(std::string_view label) override;
  void window_creation_failed(std::string_view error) override;
  void window_event(std::string_view window_label, const WindowEvent& event) override;
  void window_placement_changed(std::string_view window_label, bool closing) override;
  void page_committed(std::string_view webview_label) override;
  void quit_requested() override;
  void session_ending() override;
  void menu_item_activated(std::string_view window_label, std::uint64_t item_rid) override;

 private:
  void create_window(std::size_t index);
  void call_setup_hook();
  NewWindowAction act_on_new_window(const NewWindowRequest& request, std::string_view app_origin);
  // application_desktop.cpp: the remembered first window and hand-overs from later starts.
  std::optional<WindowPlacement> remembered_placement(const WindowDefinition& definition);
  void remembered_window_event(std::string_view window_label, const WindowEvent& event);
  std::shared_ptr<ZoomMemory> page_zoom(const WindowDefinition& definition);
  std::shared_ptr<AppBadge> app_badge();
  void second_start(SecondStart start);
  void answer_second_starts();

  Context context_;
  std::unique_ptr<Platform> platform_;
  WindowRegistry windows_;
  HostState state_{windows_};
  CommandRouter router_;
  CommandChannel channel_;
  SetupHook hook_;
  std::vector<std::string> page_scripts_;
  SystemLauncher& launcher_;
  DesktopBehaviour desktop_;
  std::unique_ptr<WindowMemory> window_memory_;
  std::string remembered_label_;
  std::shared_ptr<ZoomMemory> zoom_;
  std::shared_ptr<AppBadge> badge_;
  std::vector<SecondStart> early_second_starts_;  // arrived before the setup hook ran
  bool set_up_ = false;
  bool session_ended_ = false;  // no window is created any more
  std::size_t app_windows_open_ = 0;
};

}  // namespace nib
