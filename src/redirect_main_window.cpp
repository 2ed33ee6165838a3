#include "src/redirect_main_window.h"

#include <utility>

#include "nib/core/startup_timeline.h"
#include "nib/desktop/deep_link.h"
#include "nib/shell/fatal.h"
#include "src/hosted_app_url.h"
#include "src/startup_messages.h"

namespace quillmere {
namespace {

constexpr std::string_view kMainLabel = "main";
constexpr std::string_view kScriptHead = "window.location.replace('";
constexpr std::string_view kScriptTail = "')";

}  // namespace

std::string redirect_script() {
  return redirect_script(kHostedAppUrl);
}

std::string redirect_script(std::string_view address) {
  std::string script;
  script.reserve(kScriptHead.size() + address.size() + kScriptTail.size());
  script.append(kScriptHead).append(address).append(kScriptTail);
  return script;
}

namespace {

std::optional<std::string> redirect_to(nib::App& app, std::string script) {
  const auto main_window = app.get_webview_window(kMainLabel);
  if (!main_window) {
    nib::fatal_error(messages::kMainWindowAbsent);
  }
  // The shell takes no part in the navigation: an evaluation error leaves the start page up.
  (void)main_window->eval(std::move(script));
  nib::startup_mark("redirect-sent");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> redirect_main_window(nib::App& app) {
  return redirect_to(app, redirect_script());
}

nib::SetupHook redirect_main_window_to(std::string_view address) {
  return [script = redirect_script(address)](nib::App& app) { return redirect_to(app, script); };
}

void open_link_in_main_window(nib::App& app, std::string_view argument, std::string_view scheme) {
  const auto address = nib::link_address(argument, scheme, kHostedAppUrl);
  const auto main_window = app.get_webview_window(kMainLabel);
  if (!address || !main_window) {
    return;
  }
  // A new entry in the page's history: the page the user was on stays one step back.
  (void)main_window->eval("window.location.assign('" + *address + "')");
}

}  // namespace quillmere
