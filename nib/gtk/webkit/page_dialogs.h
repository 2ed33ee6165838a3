#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "nib/gtk/webkit/webkit_recovery.h"

namespace nib::gtk {

// The dialogs a page opens that wait for its user - printing (the page's window.print() and
// Ctrl+P) and the engine's sign-in for HTTP authentication - kept among the page's prompts
// (WebkitRecovery::prompt_opened) while they show: a page waiting for them is not reported as
// hanging, and its reload or close takes a sign-in away unanswered.
class PageDialogs {
 public:
  PageDialogs(WebKitWebView* view, WebkitRecovery& page);
  ~PageDialogs();
  PageDialogs(const PageDialogs&) = delete;
  PageDialogs& operator=(const PageDialogs&) = delete;

  // Opens the system print dialog for the page (Ctrl+P).
  void print();

 private:
  static gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);
  static gboolean on_authenticate(WebKitWebView* view, WebKitAuthenticationRequest* request,
                                  gpointer self);
  // Runs the print dialog, which runs a loop of its own until the user ends it.
  void run_print_dialog(WebKitPrintOperation* operation);

  WebKitWebView* view_;
  WebkitRecovery& page_;
  // Gone with this object: a dialog that ends later (the window closed while it showed) has no
  // page left to tell.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nib::gtk
