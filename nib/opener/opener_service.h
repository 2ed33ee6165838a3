#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "nib/shell/service.h"
#include "nib/shell/system_launcher.h"

namespace nib::opener {

struct OpenerOptions {
  // Adds the link-click script to every page: clicks on links that should leave the application
  // become open_url calls (only in local pages, which may make them).
  bool page_script = true;
};

// The service "opener": hands addresses to the system's default handler or a named program, and
// shows items in the file manager. Every call it receives has passed the access test; open_url
// and open_path then test their address against the call's scopes.
//
// Commands (arguments of the page's call):
//   open_url            url: text; with: text, optional (the program to open it with)
//   reveal_item_in_dir  path: text
//   open_path           path: text; with: text, optional
class OpenerService final : public Service {
 public:
  explicit OpenerService(SystemLauncher& launcher, OpenerOptions options = {});

  std::string_view name() const override;
  std::vector<std::string> page_scripts() const override;
  CommandResult handle(std::string_view command, const nlohmann::json& args,
                       const CallContext& context) override;

 private:
  CommandResult open_url(const nlohmann::json& args, const CallContext& context);
  CommandResult reveal_item_in_dir(const nlohmann::json& args);
  CommandResult open_path(const nlohmann::json& args, const CallContext& context);
  CommandResult launch(std::string_view target, const std::optional<std::string>& program);

  SystemLauncher& launcher_;
  OpenerOptions options_;
};

// The opener service as an application adds it, built on `launcher` (which must outlive it).
std::unique_ptr<Service> make_service(SystemLauncher& launcher, OpenerOptions options = {});

}  // namespace nib::opener
