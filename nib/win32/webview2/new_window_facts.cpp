/*
 * Collects the engine's answers about a requested window into one plain record for the framework
 * to judge. Each getter is checked separately, so a failed one leaves its own fact unset or false
 * while the others are still read, and the caller gets no error.
 */
#include "nib/win32/webview2/new_window_facts.h"

#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// A failed call reads as false, whatever it left in the output.
bool reads_true(HRESULT (STDMETHODCALLTYPE ICoreWebView2WindowFeatures::*getter)(BOOL*),
                ICoreWebView2WindowFeatures& features) {
  BOOL value = FALSE;
  return SUCCEEDED((features.*getter)(&value)) && value != FALSE;
}

}  // namespace

NewWindowRequest new_window_facts(ICoreWebView2* opener,
                                  ICoreWebView2NewWindowRequestedEventArgs& args,
                                  std::size_t depth) {
  NewWindowRequest request;
  LPWSTR uri = nullptr;
  if (SUCCEEDED(args.get_Uri(&uri))) {
    request.url = to_utf8(take_co_task_text(uri));
  }
  request.trigger = NewWindowTrigger::unknown;
  BOOL gesture = FALSE;
  request.user_gesture = SUCCEEDED(args.get_IsUserInitiated(&gesture)) && gesture != FALSE;
  // Features the engine cannot give count as none: the request is then decided as a tab's.
  ComPtr<ICoreWebView2WindowFeatures> features;
  // Success alone does not prove a non-null pointer, and it is dereferenced below.
  if (SUCCEEDED(args.get_WindowFeatures(features.put())) && features) {
    // Either one suffices: a size without a position counts as features given.
    request.features_given =
        reads_true(&ICoreWebView2WindowFeatures::get_HasSize, *features.get()) ||
        reads_true(&ICoreWebView2WindowFeatures::get_HasPosition, *features.get());
  }
  LPWSTR source = nullptr;
  // Without an opener, its address stays as the record was constructed.
  if (opener != nullptr && SUCCEEDED(opener->get_Source(&source))) {
    request.opener_url = to_utf8(take_co_task_text(source));
  }
  request.opener_depth = depth;
  return request;
}

}  // namespace nib::win32
