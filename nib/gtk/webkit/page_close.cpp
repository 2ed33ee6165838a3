#include "nib/gtk/webkit/page_close.h"

#include <utility>

namespace nib::gtk {
namespace {

// How long a page that shows no prompt may take to agree before the engine is asked whether it
// still hears from the page (see WindowClose::wait_ended).
constexpr guint kPageAnswerWaitMs = 3000;

}  // namespace

PageClose::PageClose(WebKitWebView* view, std::function<void()> close_window)
    : view_(view), close_window_(std::move(close_window)) {
  g_signal_connect(view_, "close", G_CALLBACK(on_close), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
}

PageClose::~PageClose() {
  stop_waiting();
  g_signal_handlers_disconnect_by_data(view_, this);
}

void PageClose::request() {
  follow(state_.close_requested());
}

void PageClose::end_session() {
  follow(state_.session_ending());
}

void PageClose::follow(CloseStep step) {
  switch (step) {
    case CloseStep::nothing:
      return;
    case CloseStep::ask_page:
      stop_waiting();
      wait_ = g_timeout_add(kPageAnswerWaitMs, on_wait_ended, this);
      webkit_web_view_try_close(view_);  // "close" follows once the page agrees
      return;
    case CloseStep::wait_again:
      stop_waiting();
      wait_ = g_timeout_add(kPageAnswerWaitMs, on_wait_ended, this);
      return;
    case CloseStep::close_window:
      stop_waiting();
      close_window_();  // may destroy this object: nothing after it
      return;
  }
}

void PageClose::stop_waiting() {
  if (wait_ != 0) {
    g_source_remove(wait_);
    wait_ = 0;
  }
}

void PageClose::on_close(WebKitWebView* /*view*/, gpointer self) {
  auto* close = static_cast<PageClose*>(self);
  close->follow(close->state_.page_closing());
}

gboolean PageClose::on_script_dialog(WebKitWebView* /*view*/, WebKitScriptDialog* dialog,
                                     gpointer self) {
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    auto* close = static_cast<PageClose*>(self);
    close->follow(close->state_.prompt_shown());
  }
  return FALSE;  // the engine shows its own prompt
}

gboolean PageClose::on_wait_ended(gpointer self) {
  auto* close = static_cast<PageClose*>(self);
  close->wait_ = 0;
  const bool responsive = webkit_web_view_get_is_web_process_responsive(close->view_) != FALSE;
  close->follow(close->state_.wait_ended(responsive));
  return G_SOURCE_REMOVE;
}

}  // namespace nib::gtk
