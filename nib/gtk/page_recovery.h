#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "nib/browsing/error_page.h"
#include "nib/browsing/web_process_restarts.h"
#include "nib/core/window_definition.h"

namespace nib::gtk {

// Keeps a web view usable when its page cannot be shown: a main-frame load that fails (no
// connection, unknown host, TLS failure) shows nib's error page instead of the engine's one-line
// text; a web content process that ends is replaced by reloading where the user was, until it
// ends three times within a minute, when the error page shows instead. While a connection
// failure shows, the system reporting the network back retries at once.
class PageRecovery {
 public:
  // `background` gives the colour the error page is painted in (the window's page colour now).
  PageRecovery(WebKitWebView* view, std::function<Color()> background);
  ~PageRecovery();
  PageRecovery(const PageRecovery&) = delete;
  PageRecovery& operator=(const PageRecovery&) = delete;

  // Handles a failed main-frame load; false leaves it to the engine (cancelled loads, downloads,
  // answers without content).
  bool load_failed(const char* address, const GError* error);

  // The page committed: the error page is left once another page commits.
  void committed();

  // Reload (F5): the error page retries its address; any other page reloads.
  void reload(bool bypass_cache);

 private:
  static gboolean on_tls_failure(WebKitWebView* view, gchar* address, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors, gpointer self);
  static void on_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                    gpointer self);
  static void on_network_changed(GNetworkMonitor* monitor, gboolean available, gpointer self);

  void show(PageFailure failure, std::string address, std::string detail);
  void retry_now();

  WebKitWebView* view_;
  std::function<Color()> background_;
  WebProcessRestarts restarts_;
  bool showing_error_ = false;
  bool error_page_loading_ = false;
  bool error_waits_for_server_ = false;
  ErrorPage shown_;
};

}  // namespace nib::gtk
