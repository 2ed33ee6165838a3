#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "nib/browsing/page_recovery.h"
#include "nib/core/window_definition.h"

namespace nib::gtk {

// Drives the shared page recovery (nib/browsing/page_recovery.h) from WebKit's events - failed
// main-frame loads, TLS failures, commits, web process ends, the network coming back - and
// carries out the steps it returns in the web view.
class WebkitRecovery {
 public:
  // `background` gives the colour the error page is painted in (the window's page colour now);
  // `product_name` names the program in the question asked when the page hangs.
  WebkitRecovery(WebKitWebView* view, std::function<Color()> background, std::string product_name);
  ~WebkitRecovery();
  WebkitRecovery(const WebkitRecovery&) = delete;
  WebkitRecovery& operator=(const WebkitRecovery&) = delete;

  // Handles a failed main-frame load; false leaves it to the engine (cancelled loads, downloads,
  // answers without content).
  bool load_failed(const char* address, const GError* error);

  // The page committed `address`.
  void committed(const char* address);

  // Reload (F5): the error page retries its address; any other page reloads.
  void reload(bool bypass_cache);

  // One of the program's prompts or dialogs for this page opened: the page is not reported as
  // hanging while it waits for the user. `close` takes it away unanswered (a reload, a new
  // document, the page's close); empty for a dialog only the user can end. The id is for
  // prompt_closed(), once the user answered or dismissed it.
  PagePrompts::Id prompt_opened(std::function<void()> close);
  void prompt_closed(PagePrompts::Id id);

 private:
  static gboolean on_tls_failure(WebKitWebView* view, gchar* address, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors, gpointer self);
  static void on_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                    gpointer self);
  static void on_network_changed(GNetworkMonitor* monitor, gboolean available, gpointer self);
  static void on_responsiveness(WebKitWebView* view, GParamSpec* property, gpointer self);
  static void on_prompt_answer(GtkDialog* dialog, gint response, gpointer self);

  // The page's process hangs (again): asks now, or checks again after a while.
  void unresponsive();
  // Shows or takes away the question whether to wait for the hanging page, as the recovery says.
  void update_prompt();

  // Carries out `step`; true when it did something.
  bool apply(const PageStep& step);

  WebKitWebView* view_;
  PageRecovery recovery_;
  std::string product_name_;
  GtkWidget* prompt_ = nullptr;
  guint unresponsive_check_ = 0;
};

}  // namespace nib::gtk
