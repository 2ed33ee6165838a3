/*
 * Reports a page's print and sign-in dialogs to WebkitRecovery as they open and close, so that it
 * knows when the page is waiting on the user. Each prompt_opened yields an id that the matching
 * prompt_closed must give back. Either dialog can outlast the PageDialogs object, so the closing
 * report is made only while its alive_ flag still exists.
 */
#include "nib/gtk/webkit/page_dialogs.h"

#include "nib/gtk/system/gobject_ref.h"

namespace nib::gtk {
namespace {

// A sign-in the engine shows for the page, until it is answered or cancelled.
struct SignIn {
  // Expires with the PageDialogs; the page pointer is used only after this has been locked.
  std::weak_ptr<bool> alive;
  WebkitRecovery* page;
  PagePrompts::Id id = 0;
};

constexpr const char* kSignInKey = "nib-sign-in";

void sign_in_ended(WebKitAuthenticationRequest* request) {
  auto* sign_in = static_cast<SignIn*>(g_object_get_data(G_OBJECT(request), kSignInKey));
  if (sign_in != nullptr && sign_in->alive.lock()) {
    sign_in->page->prompt_closed(sign_in->id);
  }
}

}  // namespace

PageDialogs::PageDialogs(WebKitWebView* view, WebkitRecovery& page) : view_(view), page_(page) {
  g_signal_connect(view_, "print", G_CALLBACK(on_print), this);
  g_signal_connect(view_, "authenticate", G_CALLBACK(on_authenticate), this);
}

PageDialogs::~PageDialogs() {
  g_signal_handlers_disconnect_by_data(view_, this);
}

void PageDialogs::print() {
  auto operation = GObjectRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(view_));
  run_print_dialog(operation.get());
}

void PageDialogs::run_print_dialog(WebKitPrintOperation* operation) {
  // The dialog runs its own main loop, in which this object may be destroyed. What is needed
  // afterwards is copied to locals first, and no member is touched after the dialog returns.
  const std::weak_ptr<bool> alive = alive_;
  WebkitRecovery& page = page_;
  // Modal: only the user ends it.
  const PagePrompts::Id id = page.prompt_opened(nullptr);
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  // A view not placed in a window is its own toplevel, so the type is checked and the dialog may
  // go without a parent.
  webkit_print_operation_run_dialog(operation,
                                    GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
  if (alive.lock()) {
    page.prompt_closed(id);
  }
}

gboolean PageDialogs::on_print(WebKitWebView* /*view*/, WebKitPrintOperation* operation,
                               gpointer self) {
  static_cast<PageDialogs*>(self)->run_print_dialog(operation);
  // Tells the engine the request is handled, so it does not show a second print dialog.
  return TRUE;
}

gboolean PageDialogs::on_authenticate(WebKitWebView* /*view*/, WebKitAuthenticationRequest* request,
                                      gpointer self) {
  auto* dialogs = static_cast<PageDialogs*>(self);
  auto* sign_in = new SignIn{dialogs->alive_, &dialogs->page_};
  // The cancel callback keeps the request alive for as long as it is held itself, and its copies
  // share one reference.
  auto held = std::make_shared<GObjectRef<WebKitAuthenticationRequest>>(
      GObjectRef<WebKitAuthenticationRequest>::retain(request));
  sign_in->id =
      dialogs->page_.prompt_opened([held] { webkit_authentication_request_cancel(held->get()); });
  // The request owns the record from here and deletes it when it is finalized, so both signal
  // handlers below can look it up.
  g_object_set_data_full(G_OBJECT(request), kSignInKey, sign_in,
                         [](gpointer data) { delete static_cast<SignIn*>(data); });
  g_signal_connect(request, "authenticated",
                   G_CALLBACK(+[](WebKitAuthenticationRequest* asked, WebKitCredential*, gpointer) {
                     sign_in_ended(asked);
                   }),
                   nullptr);
  g_signal_connect(request, "cancelled", G_CALLBACK(sign_in_ended), nullptr);
  return FALSE;  // the engine shows its own sign-in
}

}  // namespace nib::gtk
