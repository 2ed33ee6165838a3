/*
 * Finds web views by label in the window registry.
 */
#include "nib/shell/app.h"

#include <utility>

#include "nib/shell/texts.h"

namespace nib {

std::optional<std::string> WebviewWindow::eval(std::string script) const {
  // Looked up anew on every call, because the handle keeps just the label and the window may have
  // closed since.
  auto webview = windows_->find_webview(label_);
  if (!webview) {
    return texts::webview_not_found(label_);
  }
  return webview->window->webview().evaluate_script(std::move(script));
}

std::optional<WebviewWindow> App::get_webview_window(std::string_view label) const {
  if (!windows_.find_webview_window(label)) {
    return std::nullopt;
  }
  return WebviewWindow(windows_, std::string(label));
}

}  // namespace nib
