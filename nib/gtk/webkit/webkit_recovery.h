#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "nib/browsing/page_recovery.h"
#include "nib/core/window_definition.h"

namespace nib::gtk {

// Drives the shared page recovery (nib/browsing/page_recovery.h) from WebKit's events - failed
// main-frame loads, TLS failures, commits, web process ends, the network coming back - and
// carries out the steps it returns in the web view.
class WebkitRecovery {
 public:
  // `background` gives the colour the error page is painted in (the window's page colour now).
  WebkitRecovery(WebKitWebView* view, std::function<Color()> background);
  ~WebkitRecovery();
  WebkitRecovery(const WebkitRecovery&) = delete;
  WebkitRecovery& operator=(const WebkitRecovery&) = delete;

  // Handles a failed main-frame load; false leaves it to the engine (cancelled loads, downloads,
  // answers without content).
  bool load_failed(const char* address, const GError* error);

  // The page committed.
  void committed();

  // Reload (F5): the error page retries its address; any other page reloads.
  void reload(bool bypass_cache);

 private:
  static gboolean on_tls_failure(WebKitWebView* view, gchar* address, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors, gpointer self);
  static void on_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                    gpointer self);
  static void on_network_changed(GNetworkMonitor* monitor, gboolean available, gpointer self);

  // Carries out `step`; true when it did something.
  bool apply(const PageStep& step);

  WebKitWebView* view_;
  PageRecovery recovery_;
};

}  // namespace nib::gtk
