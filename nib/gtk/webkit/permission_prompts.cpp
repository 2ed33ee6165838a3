/*
 * Turns an engine permission request into an origin string and a list of kinds, looks them up in
 * the store, and either answers at once or opens a dialog that answers later. The dialog carries a
 * Prompt holding a reference to the request, so request() returns while the user is still
 * deciding. on_prompt_response then answers the engine, hands the choice to answered(), which
 * updates the store and rewrites the file, and tells the page the prompt is closed. State queries
 * and the notification lists read the same store.
 */
#include "nib/gtk/webkit/permission_prompts.h"

#include <array>
#include <memory>
#include <optional>

#include "nib/browsing/permission_prompt.h"
#include "nib/gtk/system/gobject_ref.h"

namespace nib::gtk {
namespace {

// Makes the key for the store with the same engine conversion that query() uses, so an answer
// remembered for a request is found by a later query. The path of the address falls away, so pages
// of one site share an answer. A null address gives an empty string.
std::string origin_of(const char* address) {
  if (address == nullptr) {
    return {};
  }
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(address);
  gchar* text = webkit_security_origin_to_string(origin);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  webkit_security_origin_unref(origin);
  return result;
}

std::vector<PermissionKind> kinds_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
    return {PermissionKind::notifications};
  }
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
    return {PermissionKind::location};
  }
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
    return {PermissionKind::clipboard_read};
  }
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // Screen sharing arrives as a user media request too, so it is told apart first and returned
    // alone, without looking at the camera and microphone flags.
    if (webkit_user_media_permission_is_for_display_device(media) != FALSE) {
      return {PermissionKind::screen_capture};
    }
    std::vector<PermissionKind> kinds;
    if (webkit_user_media_permission_is_for_video_device(media) != FALSE) {
      kinds.push_back(PermissionKind::camera);
    }
    if (webkit_user_media_permission_is_for_audio_device(media) != FALSE) {
      kinds.push_back(PermissionKind::microphone);
    }
    // A request for both devices gives camera and microphone together, so one prompt covers the
    // two. With neither flag set the list is empty, and request() leaves it to the engine.
    return kinds;
  }
  return {};
}

void answer(WebKitPermissionRequest* request, PermissionAnswer answer) {
  if (answer == PermissionAnswer::allow) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
}

// One open prompt: the request it answers and what to remember.
struct Prompt {
  PermissionPrompts* owner;
  GObjectRef<WebKitPermissionRequest> request;
  std::string origin;
  std::vector<PermissionKind> kinds;
  WebkitRecovery* page = nullptr;  // takes the prompt away with the page (a reload, its close)
  PagePrompts::Id id = 0;
};

constexpr const char* kPromptKey = "nib-permission-prompt";

void on_prompt_response(GtkDialog* dialog, gint response, gpointer /*data*/) {
  auto* prompt = static_cast<Prompt*>(g_object_get_data(G_OBJECT(dialog), kPromptKey));
  // Closing the dialog by its window gives another response code, such as
  // GTK_RESPONSE_DELETE_EVENT: the request is denied, but `answered` is false, so nothing is
  // stored and the next request asks again.
  const bool answered = response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_REJECT;
  const PermissionAnswer given =
      response == GTK_RESPONSE_ACCEPT ? PermissionAnswer::allow : PermissionAnswer::deny;
  answer(prompt->request.get(), given);
  prompt->owner->answered(prompt->origin, prompt->kinds, given, answered);
  // Copied out before the dialog is destroyed, because the Prompt belongs to the dialog and must
  // not be read after that.
  WebkitRecovery* page = prompt->page;
  const PagePrompts::Id id = prompt->id;
  gtk_widget_destroy(GTK_WIDGET(dialog));  // deletes the prompt
  page->prompt_closed(id);
}

// Returns as soon as the dialog is shown; the answer comes through the "response" signal. A view
// outside a window gets a dialog without a parent.
void show_prompt(WebKitWebView* view, std::unique_ptr<Prompt> prompt, WebkitRecovery& page) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  const std::string question = permission_question(prompt->origin, prompt->kinds);
  GtkWidget* dialog = gtk_message_dialog_new(
      GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, GTK_DIALOG_DESTROY_WITH_PARENT,
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog), "%s",
      std::string(texts::word(texts::Key::permission_remembered)).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog),
                       std::string(texts::word(texts::Key::permission_title)).c_str());
  // An alert named by its question, as a screen reader announces it.
  atk_object_set_name(gtk_widget_get_accessible(dialog), question.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog),
                        std::string(texts::word(texts::Key::permission_deny)).c_str(),
                        GTK_RESPONSE_REJECT);
  gtk_dialog_add_button(GTK_DIALOG(dialog),
                        std::string(texts::word(texts::Key::permission_allow)).c_str(),
                        GTK_RESPONSE_ACCEPT);
  // Pressing Enter without choosing a button denies.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
  // The page and the id must be in the Prompt before it is released to the dialog below, since
  // on_prompt_response reads both from there.
  prompt->page = &page;
  // Held: the dialog may have gone with its window before the page takes its prompts away.
  auto held = std::make_shared<GObjectRef<GtkWidget>>(GObjectRef<GtkWidget>::retain(dialog));
  prompt->id = page.prompt_opened([held] { gtk_widget_destroy(held->get()); });
  // The prompt lives as long as the dialog; a dialog destroyed unanswered (the page reloaded or
  // closed) drops the request, which the engine then denies.
  g_object_set_data_full(G_OBJECT(dialog), kPromptKey, prompt.release(),
                         [](gpointer data) { delete static_cast<Prompt*>(data); });
  g_signal_connect(dialog, "response", G_CALLBACK(on_prompt_response), nullptr);
  gtk_widget_show(dialog);
}

// Maps the permission names a page may query. An unlisted name gives nullopt, which makes query()
// return false and leave the query unfinished here.
std::optional<std::vector<PermissionKind>> kinds_named(const char* name) {
  const std::string_view query(name != nullptr ? name : "");
  if (query == "geolocation") {
    return std::vector{PermissionKind::location};
  }
  if (query == "notifications") {
    return std::vector{PermissionKind::notifications};
  }
  if (query == "camera") {
    return std::vector{PermissionKind::camera};
  }
  if (query == "microphone") {
    return std::vector{PermissionKind::microphone};
  }
  if (query == "clipboard-read") {
    return std::vector{PermissionKind::clipboard_read};
  }
  return std::nullopt;
}

}  // namespace

PermissionPrompts::PermissionPrompts(std::string file) : file_(std::move(file)) {
  gchar* contents = nullptr;
  gsize length = 0;
  // With no path, or a file that cannot be read, the store stays as default-constructed.
  // `contents` is allocated only on success, so it is freed only here.
  if (!file_.empty() && g_file_get_contents(file_.c_str(), &contents, &length, nullptr)) {
    store_ = PermissionStore::parse(std::string_view(contents, length));
    g_free(contents);
  }
}

bool PermissionPrompts::request(WebKitWebView* view, WebKitPermissionRequest* request,
                                WebkitRecovery& page) {
  const std::string origin = origin_of(webkit_web_view_get_uri(view));
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) {
    webkit_permission_request_allow(request);
    return true;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    // Device details need no prompt: one remembered allow is enough, so camera denied and
    // microphone allowed gives allow. With nothing remembered both comparisons are false and the
    // request is denied.
    const bool media =
        store_.answer(origin, std::array{PermissionKind::camera}) == PermissionAnswer::allow ||
        store_.answer(origin, std::array{PermissionKind::microphone}) == PermissionAnswer::allow;
    answer(request, media ? PermissionAnswer::allow : PermissionAnswer::deny);
    return true;
  }
  std::vector<PermissionKind> kinds = kinds_of(request);
  if (kinds.empty()) {
    return false;
  }
  if (auto remembered = store_.answer(origin, kinds)) {
    answer(request, *remembered);
    return true;
  }
  // The request is retained because the engine's signal ends before the user answers. Returning
  // true tells the engine that the answer will follow.
  show_prompt(
      view,
      std::make_unique<Prompt>(Prompt{this, GObjectRef<WebKitPermissionRequest>::retain(request),
                                      origin, std::move(kinds)}),
      page);
  return true;
}

bool PermissionPrompts::query(WebKitPermissionStateQuery* query) {
  const auto kinds = kinds_named(webkit_permission_state_query_get_name(query));
  if (!kinds) {
    return false;
  }
  gchar* text =
      webkit_security_origin_to_string(webkit_permission_state_query_get_security_origin(query));
  const std::string origin = text != nullptr ? text : "";
  g_free(text);
  const auto remembered = store_.answer(origin, *kinds);
  // An origin with no remembered answer is reported as "prompt", not as denied, so the page can
  // tell that asking is still possible.
  webkit_permission_state_query_finish(query, !remembered ? WEBKIT_PERMISSION_STATE_PROMPT
                                              : *remembered == PermissionAnswer::allow
                                                  ? WEBKIT_PERMISSION_STATE_GRANTED
                                                  : WEBKIT_PERMISSION_STATE_DENIED);
  return true;
}

void PermissionPrompts::initialize_notifications(WebKitWebContext* context) const {
  GList* allowed = nullptr;
  GList* denied = nullptr;
  for (const auto& [origin, answer] : store_.answers(PermissionKind::notifications)) {
    WebKitSecurityOrigin* security_origin = webkit_security_origin_new_for_uri(origin.c_str());
    if (answer == PermissionAnswer::allow) {
      allowed = g_list_prepend(allowed, security_origin);
    } else {
      denied = g_list_prepend(denied, security_origin);
    }
  }
  webkit_web_context_initialize_notification_permissions(context, allowed, denied);
  const GDestroyNotify unref = [](gpointer origin) {
    webkit_security_origin_unref(static_cast<WebKitSecurityOrigin*>(origin));
  };
  // The lists and the origins in them still belong to this function after the call, so each origin
  // is unreferenced along with its list node.
  g_list_free_full(allowed, unref);
  g_list_free_full(denied, unref);
}

void PermissionPrompts::answered(const std::string& origin,
                                 const std::vector<PermissionKind>& kinds, PermissionAnswer answer,
                                 bool remember) {
  // Saved with each remembered answer rather than at exit, so a later crash does not lose it.
  if (remember) {
    store_.remember(origin, kinds, answer);
    save();
  }
}

void PermissionPrompts::save() const {
  // Without a file the answers still work from memory for as long as this object lives.
  if (file_.empty()) {
    return;
  }
  const std::string text = store_.serialize();
  // Written whole to a temporary file and renamed over the old one.
  g_file_set_contents(file_.c_str(), text.c_str(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace nib::gtk
