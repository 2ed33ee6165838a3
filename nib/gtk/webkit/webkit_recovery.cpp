/*
 * Turns WebKit's signals into calls on the shared page recovery and carries out the step each one
 * returns. Most events take the same path: a static handler casts its user data back to the
 * object, asks the recovery what to do, and passes the answer to apply(), which acts on the web
 * view. The question about a hanging page is kept apart: update_prompt() compares the recovery's
 * state with the dialog on screen, so it runs after events that may change that state. A single
 * timer rechecks a page that was hanging. The handlers, the timer and the dialog hold a raw
 * pointer to the object, so the destructor has to undo all of them.
 */
#include "nib/gtk/webkit/webkit_recovery.h"

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "nib/browsing/unresponsive_prompt.h"
#include "nib/gtk/webkit/webkit_load_errors.h"
#include "nib/text/catalogue.h"

namespace nib::gtk {
namespace {

// Plain words for the certificate's faults (the engine's detail for a TLS failure).
std::string certificate_faults(GTlsCertificateFlags errors) {
  using texts::Key;
  // The flags are a bit mask, so one certificate can match several rows; the words come out in the
  // order of this table. An expired certificate from an unknown issuer gives the untrusted words,
  // the separator, then the expired words.
  static constexpr std::array<std::pair<GTlsCertificateFlags, Key>, 7> kFaults{{
      {G_TLS_CERTIFICATE_UNKNOWN_CA, Key::detail_certificate_untrusted},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, Key::detail_certificate_other_site},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, Key::detail_certificate_not_yet_valid},
      {G_TLS_CERTIFICATE_EXPIRED, Key::detail_certificate_expired},
      {G_TLS_CERTIFICATE_REVOKED, Key::detail_certificate_revoked},
      {G_TLS_CERTIFICATE_INSECURE, Key::detail_certificate_insecure},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, Key::detail_certificate_unchecked},
  }};
  std::string detail;
  for (const auto& [flag, words] : kFaults) {
    if ((errors & flag) != 0) {
      // Nothing goes before the first fault, so the separator only ever stands between two.
      detail += detail.empty() ? std::string_view() : texts::word(Key::detail_separator);
      detail += texts::word(words);
    }
  }
  // With no listed flag set, for example a mask of 0, the general sentence stands in, so the
  // detail is not left blank by the loop.
  return detail.empty() ? std::string(texts::word(Key::detail_secure_connection_failed)) : detail;
}

// The view has no address before its first load; a std::string must not be built from that null
// pointer.
std::string current_address(WebKitWebView* view) {
  const char* address = webkit_web_view_get_uri(view);
  return address != nullptr ? address : "";
}

}  // namespace

WebkitRecovery::WebkitRecovery(WebKitWebView* view, std::function<Color()> background,
                               std::string product_name)
    : view_(view), recovery_(std::move(background)), product_name_(std::move(product_name)) {
  // Each handler gets this object as its data, which is also the key the destructor disconnects
  // them by.
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failure), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_process_terminated), this);
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(on_responsiveness), this);
  g_signal_connect(g_network_monitor_get_default(), "network-changed",
                   G_CALLBACK(on_network_changed), this);
}

WebkitRecovery::~WebkitRecovery() {
  // The recovery hears of the close first, while the view, the dialog and the handlers still
  // exist.
  recovery_.page_closing();
  // A pending check would otherwise fire with a pointer to the destroyed object.
  if (unresponsive_check_ != 0) {
    g_source_remove(unresponsive_check_);
  }
  if (prompt_ != nullptr) {
    gtk_widget_destroy(prompt_);
  }
  // The default network monitor is shared by the whole process and outlives this object, so its
  // handler must be removed here.
  g_signal_handlers_disconnect_by_data(g_network_monitor_get_default(), this);
  g_signal_handlers_disconnect_by_data(view_, this);
}

// `error` must not be null, as its domain and code are read unchecked; `address` and the message
// may be. The result tells the caller whether the failure was dealt with here.
bool WebkitRecovery::load_failed(const char* address, const GError* error) {
  return apply(recovery_.load_failed(
      classify_load_failure(g_quark_to_string(error->domain), error->code),
      address != nullptr ? address : "", error->message != nullptr ? error->message : ""));
}

void WebkitRecovery::committed(const char* address) {
  recovery_.committed(address != nullptr ? address : "");
  // A commit yields no step to apply, so the question is brought in line with the recovery
  // directly.
  update_prompt();
}

void WebkitRecovery::reload(bool bypass_cache) {
  apply(recovery_.reload_requested(bypass_cache));
}

PagePrompts::Id WebkitRecovery::prompt_opened(std::function<void()> close) {
  const PagePrompts::Id id = recovery_.prompt_opened(std::move(close));
  update_prompt();
  return id;
}

void WebkitRecovery::prompt_closed(PagePrompts::Id id) {
  // The property's signal fires only when the value changes. A page that began to hang while the
  // prompt was open will not report it again, so the state is read afresh here.
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view_) != FALSE;
  apply(recovery_.prompt_closed(id, responsive, WebProcessRestarts::Clock::now()));
}

// The result matters to the load and TLS failure paths, which hand it on as "handled"; the other
// callers ignore it.
bool WebkitRecovery::apply(const PageStep& step) {
  switch (step.action) {
    case PageAction::show_error_page: {
      // The page's own address is the private one; its history entry is the address that
      // failed, so going back or forward to it loads that address again rather than the error
      // page.
      const std::string page_address(kErrorPageAddress);
      webkit_web_view_load_alternate_html(view_, step.html.c_str(), step.address.c_str(),
                                          page_address.c_str());
      return true;
    }
    case PageAction::retry_error_page: {
      const std::string script(kErrorPageRetryScript);
      // The nulls leave out world, source address, cancellation and callback: the script's result
      // is not waited for.
      webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
      return true;
    }
    case PageAction::reload:
    case PageAction::recreate_view:  // one process holds every page: a fresh one reloads
      webkit_web_view_reload(view_);
      return true;
    case PageAction::reload_bypassing_cache:
      webkit_web_view_reload_bypass_cache(view_);
      return true;
    case PageAction::watch_unresponsive:
      // At most one check is pending; a further request while it runs neither adds a timer nor
      // postpones the first.
      if (unresponsive_check_ == 0) {
        unresponsive_check_ = g_timeout_add(
            static_cast<guint>(std::chrono::milliseconds(kUnresponsivePromptDelay).count()),
            +[](gpointer self) -> gboolean {
              auto* recovery = static_cast<WebkitRecovery*>(self);
              // Cleared before anything else: unresponsive() may ask for another watch, which is
              // only scheduled when this is 0, and the destructor must not remove a source that is
              // already ending.
              recovery->unresponsive_check_ = 0;
              // The page may have recovered during the delay, in which case there is nothing left
              // to ask.
              if (webkit_web_view_get_is_web_process_responsive(recovery->view_) == FALSE) {
                recovery->unresponsive();
              }
              // The timer runs once; a page that still hangs gets a new one through apply().
              return G_SOURCE_REMOVE;
            },
            this);
      }
      return true;
    case PageAction::ask_whether_to_wait:
      update_prompt();
      return true;
    case PageAction::nothing:
      break;
  }
  return false;
}

void WebkitRecovery::unresponsive() {
  apply(recovery_.page_unresponsive(WebProcessRestarts::Clock::now()));
}

// Can be called at any time and repeatedly: it creates or destroys the dialog only when the
// recovery's state and `prompt_` disagree.
void WebkitRecovery::update_prompt() {
  if (!recovery_.asking_whether_to_wait()) {
    if (prompt_ != nullptr) {
      // The member is emptied before the widget goes, so nothing that runs during the destruction
      // finds a dying dialog.
      gtk_widget_destroy(std::exchange(prompt_, nullptr));
    }
    return;
  }
  if (prompt_ != nullptr) {
    return;
  }
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  // The view may not sit in a window yet, in which case the topmost widget is no window and the
  // dialog gets no parent. The title goes in through "%s" so that a percent sign in the product
  // name is not read as a format.
  prompt_ =
      gtk_message_dialog_new(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                             GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE,
                             "%s", unresponsive_prompt_title(product_name_).c_str());
  gtk_window_set_title(GTK_WINDOW(prompt_), product_name_.c_str());
  // An alert named by its message, as a screen reader announces it.
  atk_object_set_name(gtk_widget_get_accessible(prompt_),
                      unresponsive_prompt_title(product_name_).c_str());
  gtk_dialog_add_button(GTK_DIALOG(prompt_),
                        std::string(texts::word(texts::Key::unresponsive_wait)).c_str(),
                        GTK_RESPONSE_REJECT);
  gtk_dialog_add_button(GTK_DIALOG(prompt_),
                        std::string(texts::word(texts::Key::unresponsive_reload)).c_str(),
                        GTK_RESPONSE_ACCEPT);
  // Pressing Enter keeps waiting, so a stray key does not reload the page and lose its state.
  gtk_dialog_set_default_response(GTK_DIALOG(prompt_), GTK_RESPONSE_REJECT);
  g_signal_connect(prompt_, "response", G_CALLBACK(on_prompt_answer), this);
  // Shown without a nested main loop; the answer arrives later in on_prompt_answer().
  gtk_widget_show(prompt_);
}

void WebkitRecovery::on_prompt_answer(GtkDialog* dialog, gint response, gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  // Forgotten before it is destroyed below, so that the closing update_prompt() does not destroy
  // it a second time.
  if (recovery->prompt_ == GTK_WIDGET(dialog)) {
    recovery->prompt_ = nullptr;
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Closing the question without an answer waits.
  const PageStep step = recovery->recovery_.unresponsive_answered(
      response == GTK_RESPONSE_ACCEPT ? UnresponsiveAnswer::reload : UnresponsiveAnswer::wait,
      WebProcessRestarts::Clock::now());
  // Ending the process makes WebKit report a termination by API, which on_process_terminated()
  // passes on as ended on purpose rather than as a crash.
  if (step.action == PageAction::reload) {
    // The hanging process would not load the page again: a fresh one does.
    webkit_web_view_terminate_web_process(recovery->view_);
  }
  recovery->apply(step);
  recovery->update_prompt();
}

// Runs for changes in both directions, so the current value decides: a hang may lead to the
// question or a later check, a recovery withdraws the question.
void WebkitRecovery::on_responsiveness(WebKitWebView* view, GParamSpec* /*property*/,
                                       gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  if (webkit_web_view_get_is_web_process_responsive(view) == FALSE) {
    recovery->unresponsive();
    return;
  }
  recovery->recovery_.page_responsive();
  recovery->update_prompt();
}

gboolean WebkitRecovery::on_tls_failure(WebKitWebView* /*view*/, gchar* address,
                                        GTlsCertificate* /*certificate*/,
                                        GTlsCertificateFlags errors, gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  // No exception for the certificate is ever offered or made.
  return recovery->apply(recovery->recovery_.certificate_refused(address != nullptr ? address : "",
                                                                 certificate_faults(errors)))
             ? TRUE
             : FALSE;
}

void WebkitRecovery::on_process_terminated(WebKitWebView* /*view*/,
                                           WebKitWebProcessTerminationReason reason,
                                           gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  // Any reason not named below, a crash included, counts as an unexpected end.
  ProcessEnd end = ProcessEnd::page_process_ended;
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    end = ProcessEnd::ended_on_purpose;
  } else if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
    end = ProcessEnd::page_process_out_of_memory;
  }
  recovery->apply(recovery->recovery_.process_ended(end, current_address(recovery->view_),
                                                    WebProcessRestarts::Clock::now()));
  recovery->update_prompt();
}

void WebkitRecovery::on_network_changed(GNetworkMonitor* /*monitor*/, gboolean available,
                                        gpointer self) {
  auto* recovery = static_cast<WebkitRecovery*>(self);
  // The signal also comes when the network goes away, and again when it changes while still
  // available, so network_back() can be called several times in a row.
  if (available != FALSE) {
    recovery->apply(recovery->recovery_.network_back());
  }
}

}  // namespace nib::gtk
