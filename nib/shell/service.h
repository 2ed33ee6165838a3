#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "nib/acl/call_scopes.h"
#include "nib/shell/command_result.h"

namespace nib {

// Who made an admitted call and what it runs with. Labels come from the web view the call
// arrived through, never from the page. `scopes` are the command scopes of the admitting grants
// and the global scope of the command's namespace (a view onto the compiled-in access record;
// empty for calls exempt from the access test).
struct CallContext {
  std::string_view window_label;
  std::string_view webview_label;
  acl::CallScopes scopes;
};

// A named group of commands added to the application with Builder::add_service. A page reaches
// command `c` of service `s` with the key "plugin:s|c"; the access authority has already admitted
// every call that reaches handle(). All methods run on the event-loop thread.
class Service {
 public:
  virtual ~Service() = default;

  // The namespace short name, e.g. "opener". Unique within an application.
  virtual std::string_view name() const = 0;

  // Called once while the application is built, with the service's entry of the per-service
  // settings, or nullptr when it has none. Throwing fails the build; the exception's what()
  // becomes the reported error.
  virtual void initialize(const nlohmann::json* settings) { (void)settings; }

  // Scripts added to every frame of every page of every web view, at document start, after the
  // framework's own script that defines window.__nibChannel.
  virtual std::vector<std::string> page_scripts() const { return {}; }

  // Runs one admitted call. `command` is the part of the key after "|"; `args` is the call's
  // argument object (always a JSON object). An unknown command answers
  // CommandResult::failure("Command " + key + " not found") (see command_texts.h).
  virtual CommandResult handle(std::string_view command, const nlohmann::json& args,
                               const CallContext& context) = 0;
};

}  // namespace nib
