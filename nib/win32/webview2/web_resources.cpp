/*
 * Answers the requests that the engine's filters catch for the program's own hosts.
 * add_web_resource_filters installs the patterns; for a caught request, request_source gathers who
 * sent it, answer_web_resource sorts the address into channel call, private file or foreign host,
 * and put_answer hands the response back. Each answer is built in make_response, where null means
 * failure, while a null from answer_web_resource means the address is not the program's own.
 */
#include "nib/win32/webview2/web_resources.h"

// shlwapi.h (SHCreateMemStream) needs windows.h first.
#include <shlwapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nib/shell/call_body.h"
#include "nib/shell/channel_call.h"
#include "nib/shell/private_origin.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"

namespace nib::win32 {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Used for each reply that is not ok; the reasons differ only in the body text.
constexpr int kChannelFailureStatus = 400;

const wchar_t* reason_phrase(int status) {
  switch (status) {
    case 200:
      return L"OK";
    case 400:
      return L"Bad Request";
    case 404:
      return L"Not Found";
    case 405:
      return L"Method Not Allowed";
    case 500:
      return L"Internal Server Error";
    case 503:
      return L"Service Unavailable";
    default:
      return L"";
  }
}

// Puts CRLF between headers and none after the last: {A, 1} and {B, 2} become "A: 1\r\nB: 2". An
// empty list gives an empty string.
std::wstring header_block(const Headers& headers) {
  std::string block;
  for (const auto& [name, value] : headers) {
    if (!block.empty()) {
      block += "\r\n";
    }
    block += name + ": " + value;
  }
  return to_utf16(block);
}

ComPtr<wv2::ICoreWebView2WebResourceResponse> make_response(
    wv2::ICoreWebView2Environment& environment, int status, const Headers& headers,
    std::string_view body) {
  // SHCreateMemStream copies the bytes, so `body` may go away after this call. The stream comes
  // with one reference, which is adopted and not counted again.
  ComPtr<IStream> content = ComPtr<IStream>::adopt(SHCreateMemStream(
      reinterpret_cast<const BYTE*>(body.data()), static_cast<UINT>(body.size())));
  ComPtr<wv2::ICoreWebView2WebResourceResponse> response;
  const std::wstring headers_text = header_block(headers);
  if (FAILED(environment.CreateWebResourceResponse(content.get(), status, reason_phrase(status),
                                                   headers_text.c_str(), response.put()))) {
    response.reset();
  }
  return response;
}

// The body of a call, read as it arrives (see nib/shell/call_body.h).
std::string read_body(wv2::ICoreWebView2WebResourceRequest& request) {
  ComPtr<IStream> content;
  // A request without a body may have no stream; it reads as an empty payload.
  if (FAILED(request.get_Content(content.put())) || !content) {
    return {};
  }
  return read_call_body([&content](char* buffer, std::size_t size) -> std::size_t {
    ULONG read = 0;
    // At most 1 MiB per read (1 << 20 is 1048576), so the narrowing to ULONG loses nothing.
    const auto wanted = static_cast<ULONG>(std::min<std::size_t>(size, 1U << 20U));
    // A failed read reports 0 bytes, just as the end of the stream does.
    return SUCCEEDED(content->Read(buffer, wanted, &read)) ? read : 0;
  });
}

// A missing header and one that cannot be read both give nothing, which is kept apart from an
// empty header value.
std::optional<std::string> origin_header(wv2::ICoreWebView2WebResourceRequest& request) {
  ComPtr<wv2::ICoreWebView2HttpRequestHeaders> headers;
  LPWSTR value = nullptr;
  if (FAILED(request.get_Headers(headers.put())) || !headers ||
      FAILED(headers->GetHeader(L"Origin", &value)) || value == nullptr) {
    return std::nullopt;
  }
  return to_utf8(take_co_task_text(value));
}

ComPtr<wv2::ICoreWebView2WebResourceResponse> answer_call(
    wv2::ICoreWebView2Environment& environment, wv2::ICoreWebView2WebResourceRequest& request,
    const std::string& address, PlatformHost& host, std::string_view label,
    const RequestSource& source) {
  LPWSTR method_text = nullptr;
  request.get_Method(&method_text);
  const bool posted = take_co_task_text(method_text) == L"POST";
  const std::optional<std::string> origin = origin_header(request);

  // Navigations, loads and preflights are no calls: they go to the channel without an origin,
  // which refuses them like any call it cannot attribute.
  ChannelReply reply;
  if (posted) {
    const std::string payload = read_body(request);
    std::optional<std::string_view> origin_view;
    if (origin) {
      // Views the string in `origin`, which therefore has to outlive the channel call.
      origin_view = *origin;
    }
    // What the engine tells of the caller goes with the call; the channel decides.
    reply = host.handle_channel_call(
        {address, origin_view, payload, label, !source.document, source.top_address});
  } else {
    reply = host.handle_channel_call({address, std::nullopt, {}, label});
  }
  const Headers headers{
      {"Content-Type", reply.ok ? "application/json" : "text/plain; charset=utf-8"},
      // The caller reads the reply across origins; allow exactly the calling origin to.
      {"Access-Control-Allow-Origin", origin.value_or("*")},
      {"Cache-Control", "no-store"},
  };
  return make_response(environment, reply.ok ? 200 : kChannelFailureStatus, headers, reply.body);
}

}  // namespace

ComPtr<wv2::ICoreWebView2WebResourceResponse> error_response(
    wv2::ICoreWebView2Environment& environment, int status, std::string_view text) {
  return make_response(
      environment, status,
      {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}}, text);
}

ComPtr<wv2::ICoreWebView2WebResourceResponse> answer_web_resource(
    wv2::ICoreWebView2Environment& environment, wv2::ICoreWebView2WebResourceRequest& request,
    PlatformHost& host, std::string_view webview_label, const RequestSource& source) {
  LPWSTR uri = nullptr;
  // Without an address the host cannot be determined, so the request is refused and not passed on
  // as foreign.
  if (FAILED(request.get_Uri(&uri))) {
    return error_response(environment, 400, "the request has no address");
  }
  const std::string address = to_utf8(take_co_task_text(uri));
  const AddressOwner owner = address_owner(address);
  // Tested before `plain`, so that another host's address is left alone and never gets the 400
  // below.
  if (owner.host == OwnHost::none) {
    return {};
  }
  ComPtr<wv2::ICoreWebView2WebResourceResponse> response;
  if (!owner.plain) {
    return error_response(environment, 400, "not an address this program serves");
  }
  if (owner.host == OwnHost::channel) {
    response = answer_call(environment, request, address, host, webview_label, source);
  } else {
    // `body` points into `answer`, so the asset must stay alive until make_response has copied it.
    AssetResponse answer = host.serve_private_asset(address);
    const std::string_view body(reinterpret_cast<const char*>(answer.body.data()),
                                answer.body.size());
    response = make_response(environment, answer.status, answer.headers, body);
  }
  // Without an answer the engine would send the request to the network.
  return response ? response : error_response(environment, 500, "the answer could not be made");
}

HRESULT put_answer(wv2::ICoreWebView2* sender,
                   wv2::ICoreWebView2WebResourceRequestedEventArgs& args,
                   wv2::ICoreWebView2WebResourceResponse& response) {
  const HRESULT put = args.put_Response(&response);
  if (FAILED(put) && sender != nullptr) {
    (void)sender->Stop();
  }
  return put;
}

std::wstring host_filter(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  std::string_view host =
      scheme_end == std::string_view::npos ? address : address.substr(scheme_end + 3);
  host = host.substr(0, host.find('/'));
  return L"*" + to_utf16(host) + L"*";
}

RequestSource request_source(wv2::ICoreWebView2* sender,
                             wv2::ICoreWebView2WebResourceRequestedEventArgs* args) {
  RequestSource source;
  auto sourced = ComPtr<wv2::ICoreWebView2WebResourceRequestedEventArgs>::share(args)
                     .as<wv2::ICoreWebView2WebResourceRequestedEventArgs2>();
  wv2::COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind{};
  // If the interface or the call is unavailable, `document` keeps its default of true.
  if (sourced && SUCCEEDED(sourced->get_RequestedSourceKind(&kind))) {
    // An equality test, not a bit test: a reported kind other than exactly DOCUMENT counts as no
    // document.
    source.document = kind == wv2::COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
  }
  LPWSTR top = nullptr;
  if (sender != nullptr && SUCCEEDED(sender->get_Source(&top))) {
    source.top_address = to_utf8(take_co_task_text(top));
  }
  return source;
}

bool filters_every_source(wv2::ICoreWebView2& webview) {
  return static_cast<bool>(ComPtr<wv2::ICoreWebView2>::share(&webview).as<wv2::ICoreWebView2_22>());
}

HRESULT add_web_resource_filters(wv2::ICoreWebView2& webview, std::string& refused) {
  const auto sourced = ComPtr<wv2::ICoreWebView2>::share(&webview).as<wv2::ICoreWebView2_22>();
  if (!sourced) {
    // No single pattern was refused here, so a phrase takes the place of its name.
    refused = "of every request source";
    return E_NOINTERFACE;
  }
  for (const std::wstring& pattern :
       {host_filter(web::kPrivateOrigin), host_filter(web::kChannelAddress)}) {
    const HRESULT result = sourced->AddWebResourceRequestedFilterWithRequestSourceKinds(
        pattern.c_str(), wv2::COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
        wv2::COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
    // Stops at the first refusal; a filter added before it stays in place, so the caller must
    // treat the web view as not fully filtered.
    if (FAILED(result)) {
      refused = to_utf8(pattern);
      return result;
    }
  }
  return S_OK;
}

}  // namespace nib::win32
