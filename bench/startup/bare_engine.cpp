// The bare engine, stamped like quillmere: one 1200 x 800 window holding one web view with the
// engine's default settings and data folders, loading the address it is given. The timeline
// benchmark runs it beside quillmere; the same steps carry the same names.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "nib/core/startup_timeline.h"
#include "nib/gtk/webkit/startup_marks.h"

namespace {

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer /*data*/) {
  nib::gtk::mark_load_event(view, event);
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer /*data*/) {
  nib::gtk::mark_navigation_decision(decision, type);
  return FALSE;  // the engine's own decision
}

gboolean on_mapped(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer /*data*/) {
  nib::startup_mark("window-mapped");
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  nib::startup_mark("run");
  gtk_init(&argc, &argv);
  nib::startup_mark("toolkit-ready");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare engine");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  const char* address = argc > 1 ? argv[1] : "about:blank";
  nib::startup_mark("load-requested", address);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
  gtk_widget_show_all(window);
  nib::startup_mark("window-shown");
  gtk_main();
  return 0;
}
