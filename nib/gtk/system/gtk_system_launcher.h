#pragma once

#include <gio/gio.h>

#include "nib/shell/system_launcher.h"

namespace nib::gtk {

// Launches through GIO and the session bus:
//   - the default handler: g_app_info_launch_default_for_uri, which honours the user's
//     associations (mimeapps.list, x-scheme-handler/<scheme>);
//   - a named program: spawned with argv {program, url} (searched in PATH), never a shell;
//   - the file manager: org.freedesktop.FileManager1.ShowItems on the session bus with the
//     item's file URI; the call is not awaited and its failure not reported.
class GtkSystemLauncher final : public SystemLauncher {
 public:
  std::optional<std::string> open_with_program(std::string_view program,
                                               std::string_view url) override;
  void reveal_in_file_manager(const std::filesystem::path& item) override;

 private:
  std::optional<std::string> launch_default_handler(std::string_view url) override;

  // Connected at the first use and kept for the process: the call is sent by the bus's own
  // worker thread, after reveal_in_file_manager() has returned.
  GDBusConnection* session_bus_ = nullptr;
};

}  // namespace nib::gtk
