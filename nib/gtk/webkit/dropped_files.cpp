#include "nib/gtk/webkit/dropped_files.h"

#include <glib/gstdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace nib::gtk {
namespace {

constexpr const char* kFileListTarget = "text/uri-list";

// Runs in the top document before its own scripts. The program calls it through
// __nibDroppedFiles: carrying(true/false) while a file drag is over the view, drop(files) just
// before the engine dispatches the drop; the files then belong to that drop's DataTransfer only.
constexpr const char* kPageScript = R"js((() => {
  const proto = DataTransfer.prototype;
  const getter = (name) => Object.getOwnPropertyDescriptor(proto, name).get;
  const engineFiles = getter("files");
  const engineTypes = getter("types");
  const engineItems = getter("items");
  const fromOutside = new WeakSet();
  const handed = new WeakMap();
  let carrying = false;
  let pending = null;
  const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const utf8 = (text) => new TextDecoder().decode(decode(text));
  for (const name of ["dragenter", "dragover", "dragleave", "drop"]) {
    addEventListener(name, (event) => {
      if (!carrying || !event.isTrusted || !event.dataTransfer) return;
      fromOutside.add(event.dataTransfer);
      if (name === "drop") {
        if (pending) handed.set(event.dataTransfer, pending);
        pending = null;
        carrying = false;
      }
    }, true);
  }
  Object.defineProperty(proto, "files", { configurable: true, enumerable: true, get() {
    const held = handed.get(this);
    return held ? held.files : engineFiles.call(this);
  } });
  Object.defineProperty(proto, "items", { configurable: true, enumerable: true, get() {
    const held = handed.get(this);
    return held ? held.items : engineItems.call(this);
  } });
  Object.defineProperty(proto, "types", { configurable: true, enumerable: true, get() {
    const types = engineTypes.call(this);
    if (!fromOutside.has(this) || types.includes("Files")) return types;
    return Object.freeze(["Files", ...types]);
  } });
  Object.defineProperty(window, "__nibDroppedFiles", { value: Object.freeze({
    carrying(on) { carrying = on; if (!on) pending = null; },
    drop(files) {
      const held = new DataTransfer();
      for (const file of files) {
        held.items.add(new File([decode(file.data)], utf8(file.name),
                                { type: utf8(file.type), lastModified: file.modified }));
      }
      carrying = true;
      pending = held;
    },
  }) });
})();)js";

struct DroppedFiles {
  WebKitWebView* view;
  bool carrying = false;
  bool dropping = false;
  std::vector<std::string> paths{};
  guint pending_leave = 0;
  guint pending_end = 0;
};

void run_in_page(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string base64(const void* data, gsize size) {
  gchar* encoded = g_base64_encode(static_cast<const guchar*>(data), size);
  std::string text(encoded);
  g_free(encoded);
  return text;
}

std::string base64(const std::string& text) {
  return base64(text.data(), text.size());
}

bool from_another_program(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) {
    return false;  // started inside this program: the page's own drag
  }
  const GdkAtom uri_list = gdk_atom_intern_static_string(kFileListTarget);
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
       target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) {
      return true;
    }
  }
  return false;
}

std::string mime_type(const std::string& name, const gchar* contents, gsize size) {
  gchar* content_type =
      g_content_type_guess(name.c_str(), reinterpret_cast<const guchar*>(contents), size, nullptr);
  gchar* mime = g_content_type_get_mime_type(content_type);
  std::string type = mime != nullptr ? mime : "application/octet-stream";
  g_free(mime);
  g_free(content_type);
  return type;
}

// One file as the page script's drop() takes it, or nothing for what is not a readable regular
// file or would pass the limit.
std::string file_entry(const std::string& path, gsize& bytes_left) {
  GStatBuf status;
  if (g_stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<gsize>(status.st_size) > bytes_left) {
    return {};
  }
  gchar* contents = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &size, nullptr) || size > bytes_left) {
    g_free(contents);
    return {};
  }
  bytes_left -= size;
  gchar* base_name = g_path_get_basename(path.c_str());
  gchar* display_name = g_filename_display_name(base_name);
  const std::string name = display_name;
  g_free(display_name);
  g_free(base_name);
  std::string entry = "{name:\"" + base64(name) + "\",type:\"" +
                      base64(mime_type(name, contents, size)) +
                      "\",modified:" + std::to_string(static_cast<gint64>(status.st_mtime) * 1000) +
                      ",data:\"" + base64(contents, size) + "\"}";
  g_free(contents);
  return entry;
}

std::string drop_script(const std::vector<std::string>& paths) {
  std::string list;
  gsize bytes_left = kDroppedBytesLimit;
  for (const std::string& path : paths) {
    std::string entry = file_entry(path, bytes_left);
    if (!entry.empty()) {
      list += (list.empty() ? "" : ",") + entry;
    }
  }
  return "window.__nibDroppedFiles && __nibDroppedFiles.drop([" + list + "]);";
}

void set_carrying(DroppedFiles& drop, bool carrying) {
  if (drop.carrying != carrying) {
    drop.carrying = carrying;
    run_in_page(drop.view, std::string("window.__nibDroppedFiles && __nibDroppedFiles.carrying(") +
                               (carrying ? "true" : "false") + ");");
  }
}

void forget_paths(DroppedFiles& drop) {
  drop.dropping = false;
  drop.paths.clear();
}

void cancel_pending_leave(DroppedFiles& drop) {
  if (drop.pending_leave != 0) {
    g_source_remove(drop.pending_leave);
    drop.pending_leave = 0;
  }
}

void on_data_received(GtkWidget* /*view*/, GdkDragContext* context, gint /*x*/, gint /*y*/,
                      GtkSelectionData* selection, guint /*info*/, guint /*time*/, gpointer data) {
  auto& drop = *static_cast<DroppedFiles*>(data);
  if (!from_another_program(context) ||
      gtk_selection_data_get_target(selection) != gdk_atom_intern_static_string(kFileListTarget)) {
    return;
  }
  drop.paths.clear();
  gchar** uris = gtk_selection_data_get_uris(selection);
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      drop.paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  // The engine tells the page of the drag once its data is in, after this handler.
  set_carrying(drop, !drop.paths.empty());
}

// GTK sends "leave" before "drop" too, so the drag is over only if no drop follows at once.
void on_leave(GtkWidget* /*view*/, GdkDragContext* /*context*/, guint /*time*/, gpointer data) {
  auto& drop = *static_cast<DroppedFiles*>(data);
  cancel_pending_leave(drop);
  drop.pending_leave = g_idle_add(
      [](gpointer state) {
        auto& left = *static_cast<DroppedFiles*>(state);
        left.pending_leave = 0;
        if (!left.dropping) {
          forget_paths(left);
          set_carrying(left, false);
        }
        return G_SOURCE_REMOVE;
      },
      &drop);
}

gboolean on_drop(GtkWidget* /*view*/, GdkDragContext* context, gint /*x*/, gint /*y*/,
                 guint /*time*/, gpointer data) {
  auto& drop = *static_cast<DroppedFiles*>(data);
  if (!from_another_program(context) || drop.paths.empty()) {
    return FALSE;
  }
  cancel_pending_leave(drop);
  drop.dropping = true;
  // Sent before the engine, which handles the drop after this handler, sends the drop to the
  // page: the page's script has the files when its drop event comes.
  run_in_page(drop.view, drop_script(drop.paths));
  drop.carrying = true;
  forget_paths(drop);
  // Once the engine's own handler, after this one, has sent the drop to the page, the drag is
  // over there: the files go with that drop only, never with a later drag (one that starts in the
  // page) after a drop the page did not take.
  if (drop.pending_end == 0) {
    drop.pending_end = g_idle_add(
        [](gpointer state) {
          auto& dropped = *static_cast<DroppedFiles*>(state);
          dropped.pending_end = 0;
          set_carrying(dropped, false);
          return G_SOURCE_REMOVE;
        },
        &drop);
  }
  return FALSE;
}

}  // namespace

void hand_dropped_files_to_page(WebKitWebView* view) {
  WebKitUserScript* script =
      webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
  webkit_user_script_unref(script);

  auto* drop = new DroppedFiles{.view = view};
  g_object_set_data_full(G_OBJECT(view), "nib-dropped-files", drop, [](gpointer state) {
    auto* ended = static_cast<DroppedFiles*>(state);
    cancel_pending_leave(*ended);
    if (ended->pending_end != 0) {
      g_source_remove(ended->pending_end);
    }
    delete ended;
  });
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), drop);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), drop);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), drop);
}

}  // namespace nib::gtk
