#pragma once

#include <gtk/gtk.h>

namespace nib::gtk {

// A brief bar above the page with the zoom level after a zoom key or Ctrl+wheel step ("Zoom
// 110%"), as a browser shows it; a notification to screen readers, which announce it. It hides
// again after a moment.
class ZoomIndicator {
 public:
  ZoomIndicator();
  ~ZoomIndicator();
  ZoomIndicator(const ZoomIndicator&) = delete;
  ZoomIndicator& operator=(const ZoomIndicator&) = delete;

  GtkWidget* widget() const { return bar_; }
  void show(double level);

 private:
  static gboolean on_done(gpointer self);

  GtkWidget* bar_;
  GtkLabel* label_;
  guint timer_ = 0;
};

}  // namespace nib::gtk
