#pragma once

#include <string>
#include <string_view>

#include "nib/shell/platform_host.h"
#include "nib/shell/web_constants.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// The engine's filter pattern for every address that names `address`'s host anywhere
// ("http://nib.localhost" -> "*nib.localhost*"). A web view filters the private origin's host
// and the command channel's, so that no form of them (user information, a port) slips past to
// the network; requests to any other address never reach the program.
std::wstring host_filter(std::string_view address);

// Where a request came from, as far as the engine tells: whether a document sent it (not a
// shared or service worker; true where the runtime cannot tell), and the address of the web
// view's top document when it arrived.
struct RequestSource {
  bool document = true;
  std::string top_address;
};

// Where a caught request came from: a document or a worker (where the runtime tells), and the
// top document's address.
RequestSource request_source(wv2::ICoreWebView2* sender,
                             wv2::ICoreWebView2WebResourceRequestedEventArgs* args);

// Whether the runtime's request filters can take every request source (ICoreWebView2_22):
// documents of every frame, dedicated, shared and service workers. The older filter misses
// cross-origin frames and workers, whose requests to the program's own hosts would then reach
// the network: a runtime without it is not accepted.
bool filters_every_source(wv2::ICoreWebView2& webview);

// Adds both filters to `webview`, for every request source. On failure `refused` names the
// filter the engine refused.
HRESULT add_web_resource_filters(wv2::ICoreWebView2& webview, std::string& refused);

// Answers one request the filters caught: a file of the private origin from the asset table, or
// a call of the command channel (its body read up to just past the size limit, its Origin
// header as the engine set it). A call is admitted only from a document, and one from the
// private origin only while the top document is on it; any other is answered as a call of no
// known origin. Any other form of those hosts, and a request whose answer cannot be made, gets
// an error response. Returns nothing for an address of another host, which the engine then
// loads as usual.
ComPtr<wv2::ICoreWebView2WebResourceResponse> answer_web_resource(
    wv2::ICoreWebView2Environment& environment, wv2::ICoreWebView2WebResourceRequest& request,
    PlatformHost& host, std::string_view webview_label, const RequestSource& source);

// Hands the engine `response` for the request of `args`. When the engine refuses it, the page's
// loads are stopped (Stop), so the request never goes to the network unanswered; the refusal is
// returned for the caller to report.
HRESULT put_answer(wv2::ICoreWebView2* sender,
                   wv2::ICoreWebView2WebResourceRequestedEventArgs& args,
                   wv2::ICoreWebView2WebResourceResponse& response);

// The error response for a request of the program's own hosts that it cannot answer otherwise
// (`status` 400 to 599, `text` the body).
ComPtr<wv2::ICoreWebView2WebResourceResponse> error_response(
    wv2::ICoreWebView2Environment& environment, int status, std::string_view text);

}  // namespace nib::win32
