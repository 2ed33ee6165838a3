#include "nib/gtk/window/webkit_drag_drop.h"

#include <optional>
#include <utility>
#include <vector>

namespace nib::gtk {
namespace {

constexpr const char* kUriList = "text/uri-list";

struct FileDrag {
  PlatformHost& host;
  std::string window_label;
  bool active = false;    // a file drag is over the view
  bool entered = false;   // its enter has been reported (once its paths arrived)
  bool dropping = false;  // it was dropped; the drop is reported with the paths
  std::optional<std::vector<std::string>> paths{};
  PhysicalPosition position{};
  guint pending_leave = 0;
};

PhysicalPosition device_position(GtkWidget* view, int x, int y) {
  const int scale = gtk_widget_get_scale_factor(view);
  return {x * scale, y * scale};
}

bool carries_files(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) {
    return false;  // started inside this program: the page's own drag
  }
  const GdkAtom uri_list = gdk_atom_intern_static_string(kUriList);
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
       target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> file_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

void cancel_pending_leave(FileDrag& drag) {
  if (drag.pending_leave != 0) {
    g_source_remove(drag.pending_leave);
    drag.pending_leave = 0;
  }
}

void reset(FileDrag& drag) {
  drag.active = false;
  drag.entered = false;
  drag.dropping = false;
  drag.paths.reset();
}

// Reports what the paths were waited for: the enter, and the drop if it came first.
void report_with_paths(FileDrag& drag) {
  if (!drag.paths) {
    return;
  }
  if (!drag.entered) {
    drag.entered = true;
    drag.host.window_event(drag.window_label,
                           window_events::DragEntered{*drag.paths, drag.position});
  }
  if (drag.dropping) {
    std::vector<std::string> paths = std::move(*drag.paths);
    const PhysicalPosition position = drag.position;
    reset(drag);
    drag.host.window_event(drag.window_label,
                           window_events::DragDropped{std::move(paths), position});
  }
}

gboolean on_motion(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint /*time*/,
                   gpointer data) {
  auto& drag = *static_cast<FileDrag*>(data);
  if (!carries_files(context)) {
    return FALSE;
  }
  cancel_pending_leave(drag);
  drag.position = device_position(view, x, y);
  if (!drag.active) {
    drag.active = true;  // the enter is reported once the engine has the paths
  } else if (drag.entered) {
    drag.host.window_event(drag.window_label, window_events::DragOver{drag.position});
  }
  return FALSE;  // the engine's, and the page's, as ever
}

// GTK sends "leave" before "drop" too, so a leave is reported only if no drop follows at once.
void on_leave(GtkWidget* /*view*/, GdkDragContext* /*context*/, guint /*time*/, gpointer data) {
  auto& drag = *static_cast<FileDrag*>(data);
  if (!drag.active) {
    return;
  }
  cancel_pending_leave(drag);
  drag.pending_leave = g_idle_add(
      [](gpointer state) {
        auto& left = *static_cast<FileDrag*>(state);
        left.pending_leave = 0;
        if (left.active && !left.dropping) {
          const bool entered = left.entered;
          reset(left);
          if (entered) {
            left.host.window_event(left.window_label, window_events::DragLeft{});
          }
        }
        return G_SOURCE_REMOVE;
      },
      &drag);
}

gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint /*time*/,
                 gpointer data) {
  auto& drag = *static_cast<FileDrag*>(data);
  if (!carries_files(context)) {
    return FALSE;
  }
  cancel_pending_leave(drag);
  drag.active = true;
  drag.dropping = true;
  drag.position = device_position(view, x, y);
  report_with_paths(drag);
  return FALSE;  // the engine completes the drop and the page gets its "drop" event
}

void on_data_received(GtkWidget* /*view*/, GdkDragContext* /*context*/, gint /*x*/, gint /*y*/,
                      GtkSelectionData* selection, guint /*info*/, guint /*time*/, gpointer data) {
  auto& drag = *static_cast<FileDrag*>(data);
  if (!drag.active || drag.paths ||
      gtk_selection_data_get_target(selection) != gdk_atom_intern_static_string(kUriList)) {
    return;
  }
  drag.paths = file_paths(selection);
  report_with_paths(drag);
}

}  // namespace

void report_file_drops(GtkWidget* view, PlatformHost& host, std::string window_label) {
  auto* drag = new FileDrag{.host = host, .window_label = std::move(window_label)};
  g_object_set_data_full(G_OBJECT(view), "nib-file-drag", drag, [](gpointer state) {
    auto* ended = static_cast<FileDrag*>(state);
    cancel_pending_leave(*ended);
    delete ended;
  });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), drag);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), drag);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), drag);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), drag);
}

}  // namespace nib::gtk
