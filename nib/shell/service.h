#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "nib/shell/command_result.h"

namespace nib::acl {
struct ScopeEntry;
}  // namespace nib::acl

namespace nib {

// The scope entries that an admitted call runs with: those of its grants' command scopes
// followed by the global scope of the command's namespace. The entries belong to the access
// authority and outlive the call.
struct CallScopes {
  std::vector<const acl::ScopeEntry*> allow;
  std::vector<const acl::ScopeEntry*> deny;
};

// Who made an admitted call. Labels come from the web view the call arrived through, never from
// the page.
struct CallContext {
  std::string_view window_label;
  std::string_view webview_label;
  CallScopes scopes;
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
