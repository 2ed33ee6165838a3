#include "src/redirect_main_window.h"

#include "nib/core/startup_timeline.h"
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
  std::string script;
  script.reserve(kScriptHead.size() + kHostedAppUrl.size() + kScriptTail.size());
  script.append(kScriptHead).append(kHostedAppUrl).append(kScriptTail);
  return script;
}

std::optional<std::string> redirect_main_window(nib::App& app) {
  const auto main_window = app.get_webview_window(kMainLabel);
  if (!main_window) {
    nib::fatal_error(messages::kMainWindowAbsent);
  }
  // The shell takes no part in the navigation: an evaluation error leaves the start page up.
  (void)main_window->eval(redirect_script());
  nib::startup_mark("redirect-sent");
  return std::nullopt;
}

}  // namespace quillmere
