/*
 * Shows the zoom level in a bar that hides by a single timeout kept in timer_; each new step
 * restarts it, so a run of steps keeps the bar up.
 */
#include "nib/gtk/webkit/zoom_indicator.h"

#include <string>

#include "nib/browsing/zoom_levels.h"

namespace nib::gtk {
namespace {

constexpr guint kShownForMs = 1500;
constexpr guint kBorder = 4;

}  // namespace

ZoomIndicator::ZoomIndicator()
    : bar_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)), label_(GTK_LABEL(gtk_label_new(""))) {
  // Takes over the floating reference, so the bar stays valid outside a container until the
  // destructor's unref.
  g_object_ref_sink(bar_);
  gtk_container_set_border_width(GTK_CONTAINER(bar_), kBorder);
  gtk_box_set_center_widget(GTK_BOX(bar_), GTK_WIDGET(label_));
  gtk_widget_show(GTK_WIDGET(label_));
  atk_object_set_role(gtk_widget_get_accessible(bar_), ATK_ROLE_NOTIFICATION);
}

ZoomIndicator::~ZoomIndicator() {
  if (timer_ != 0) {
    g_source_remove(timer_);
  }
  g_object_unref(bar_);
}

void ZoomIndicator::show(double level) {
  const std::string text = zoom_indication(level);
  gtk_label_set_text(label_, text.c_str());
  atk_object_set_name(gtk_widget_get_accessible(bar_), text.c_str());
  gtk_widget_show(bar_);
  if (timer_ != 0) {
    g_source_remove(timer_);
  }
  timer_ = g_timeout_add(kShownForMs, on_done, this);
}

gboolean ZoomIndicator::on_done(gpointer self) {
  auto* indicator = static_cast<ZoomIndicator*>(self);
  // The source ends with this call, so its id is forgotten; show() or the destructor would
  // otherwise remove a dead source.
  indicator->timer_ = 0;
  gtk_widget_hide(indicator->bar_);
  return G_SOURCE_REMOVE;
}

}  // namespace nib::gtk
