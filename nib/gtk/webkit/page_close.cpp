#include "nib/gtk/webkit/page_close.h"

#include <utility>

namespace nib::gtk {
namespace {

// How long a page that shows no prompt may take to agree before the engine is asked whether it
// still hears from the page (see WindowClose::wait_ended).
constexpr guint kPageAnswerWaitMs = 3000;

}  // namespace

PageClose::PageClose(WebKitWebView* view, std::function<void()> agreed,
                     std::function<void()> stayed)
    : view_(view), agreed_(std::move(agreed)), stayed_(std::move(stayed)) {
  g_signal_connect(view_, "close", G_CALLBACK(on_close), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
}

PageClose::~PageClose() {
  stop_waiting();
  if (probe_ != nullptr) {
    g_cancellable_cancel(probe_);  // its callback still runs, and sees the cancellation
    g_object_unref(probe_);
  }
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
      agreed_();  // may destroy this object: nothing after it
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
    if (close->probe_ == nullptr) {
      close->probe_ = g_cancellable_new();
      constexpr const char* kProbe = "0";
      webkit_web_view_evaluate_javascript(close->view_, kProbe, -1, "nib-close-probe", nullptr,
                                          close->probe_, on_prompt_answered, close);
    }
  }
  return FALSE;  // the engine shows its own prompt
}

void PageClose::on_prompt_answered(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) {
    g_object_unref(value);
  }
  const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
  g_clear_error(&error);
  if (cancelled) {
    return;  // this object is gone
  }
  auto* close = static_cast<PageClose*>(self);
  g_clear_object(&close->probe_);
  // "Leave" would have been reported before this: the page stayed.
  if (close->state_.asking_page()) {
    close->follow(close->state_.page_stayed());
    close->stayed_();
  }
}

gboolean PageClose::on_wait_ended(gpointer self) {
  auto* close = static_cast<PageClose*>(self);
  close->wait_ = 0;
  const bool responsive = webkit_web_view_get_is_web_process_responsive(close->view_) != FALSE;
  close->follow(close->state_.wait_ended(responsive));
  return G_SOURCE_REMOVE;
}

}  // namespace nib::gtk
