#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nib/browsing/close_round.h"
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
// the previous one has committed its first page, then calls the setup hook once. Pages open app
// windows (new_window_policy.h), registered beside the configured ones under labels of their
// own; they close with the last configured window. When the last window has closed the loop
// ends.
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
  NewWindowAnswer answer_new_window(std::string_view opener_label,
                                    const NewWindowRequest& request) override;
  TopNavigation answer_top_navigation(const TopNavigationRequest& request) override;
  std::string app_window_title(std::string_view page_title, std::string_view page_address) override;
  void window_destroyed(std::string_view label) override;
  void window_creation_failed(std::string_view error) override;
  void window_event(std::string_view window_label, const WindowEvent& event) override;
  void window_placement_changed(std::string_view window_label, bool closing) override;
  void page_committed(std::string_view webview_label) override;
  void quit_requested() override;
  void session_ending() override;
  bool close_requested(std::string_view label) override;
  bool page_agreed_to_close(std::string_view label) override;
  void page_kept_window(std::string_view label) override;
  void menu_item_activated(std::string_view window_label, std::uint64_t item_rid) override;

 private:
  void create_window(std::size_t index);
  void call_setup_hook();
  // application_windows.cpp: app windows and closing windows together.
  PlatformWindow* open_app_window(std::string_view opener_label, bool sized_by_page);
  DesktopRect place_app_window(std::string_view opener_label, std::string_view label,
                               const RequestedFrame& features) const;
  const WindowDefinition* definition_of(std::string_view label) const;
  void follow(RoundStep step);
  std::vector<std::string> closing_order() const;
  // Closing `label` would leave app windows without a configured window.
  bool takes_app_windows(std::string_view label) const;
  void window_gone(std::string_view label);
  // application_desktop.cpp: the remembered first window and hand-overs from later starts.
  std::optional<WindowPlacement> remembered_placement(const WindowDefinition& definition);
  void remembered_window_event(std::string_view window_label, const WindowEvent& event);
  std::shared_ptr<ZoomMemory> page_zoom(const WindowDefinition& definition);
  std::shared_ptr<AppBadge> app_badge();
  void second_start(SecondStart start);
  // application_background.cpp: the tray icon of an app that runs in the background.
  void show_tray();
  bool hides_on_close(std::string_view label) const;
  void tray_chosen(TrayChoice choice);
  void show_main_window();
  bool starts_at_login() const;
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
  bool tray_shown_ = false;
  bool session_ended_ = false;  // no window is created any more
  CloseRound close_round_;
  bool quitting_ = false;
  // The definitions the app windows were made from, by label, for as long as they are open.
  std::map<std::string, std::unique_ptr<WindowDefinition>, std::less<>> app_definitions_;
  std::size_t app_windows_made_ = 0;  // numbers their labels
};

}  // namespace nib
