/*
 * Answers requests for the program's two custom URI schemes on a web context.
 * register_uri_schemes() installs one handler for each scheme and gives both the host as their
 * data. The asset handler passes the address to the host and sends back the file it returns; the
 * channel handler gathers origin, body and webview label into a call and sends back the host's
 * reply. Both answer before they return, and both end in finish(), which builds the WebKit
 * response from status, type, headers and body.
 */
#include "nib/gtk/webkit/webkit_uri_schemes.h"

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nib/core/startup_timeline.h"
#include "nib/gtk/system/gobject_ref.h"
#include "nib/gtk/webkit/webkit_webview.h"
#include "nib/shell/call_body.h"
#include "nib/shell/channel_call.h"
#include "nib/shell/private_origin.h"

namespace nib::gtk {
namespace {

// The one method that counts as a call; a request with any other reaches the host without origin
// or payload.
constexpr std::string_view kChannelMethod = "POST";
constexpr const char* kJsonType = "application/json";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr int kChannelFailureStatus = 400;

// `body` stays the caller's: the stream takes its own reference, so the caller may release its own
// as soon as this returns.
void finish(WebKitURISchemeRequest* request, int status, std::string_view content_type,
            const std::vector<std::pair<std::string, std::string>>& headers, GBytes* body) {
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(body));
  auto response = GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
  // The null leaves the reason phrase unset; only the number is given.
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  // A string_view need not end in a null character, which the C function relies on, hence the
  // copy.
  const std::string type(content_type);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    // Appending keeps repeated names: two headers of the same name both reach the page, where
    // replacing would keep the last.
    soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), soup_headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve_private_asset(WebKitURISchemeRequest* request, gpointer data) {
  auto& host = *static_cast<PlatformHost*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  startup_mark("private-request", uri);
  AssetResponse answer = host.serve_private_asset(uri);
  // Used when the host names no type.
  std::string content_type = "application/octet-stream";
  for (const auto& [name, value] : answer.headers) {
    // Header names ignore case, so "Content-Type" and "content-type" both match. The loop does not
    // stop at a match: if there are two, the last one wins.
    if (g_ascii_strcasecmp(name.c_str(), "content-type") == 0) {
      content_type = value;
    }
  }
  // Copies the bytes, so the response does not depend on `answer`, which ends with this function
  // while WebKit may still be reading.
  GBytes* body = g_bytes_new(answer.body.data(), answer.body.size());
  finish(request, answer.status, content_type, answer.headers, body);
  g_bytes_unref(body);
  startup_mark("private-served", uri);
}

// The request body as far as the channel reads it: what arrived, at most one byte past the limit.
std::string read_body(WebKitURISchemeRequest* request) {
  auto stream = GObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  // A request without a body has no stream and reads as empty.
  if (!stream) {
    return {};
  }
  return read_call_body([&stream](char* buffer, std::size_t size) -> std::size_t {
    const gssize got = g_input_stream_read(stream.get(), buffer, size, nullptr, nullptr);
    // A failed read returns -1, which as an unsigned size would become an enormous count. It is
    // reported as 0, the same as the end of the body, so what arrived before the failure is kept.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  });
}

void answer_channel_call(WebKitURISchemeRequest* request, gpointer data) {
  auto& host = *static_cast<PlatformHost*>(data);
  SoupMessageHeaders* request_headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin_header = request_headers != nullptr
                                  ? soup_message_headers_get_one(request_headers, "Origin")
                                  : nullptr;
  // A missing header stays distinct from one that is present but empty: the host gets no value at
  // all rather than an empty origin.
  std::optional<std::string_view> origin;
  if (origin_header != nullptr) {
    origin = origin_header;
  }

  const char* method = webkit_uri_scheme_request_get_http_method(request);
  std::string payload;
  // The body is read only for a call; for other methods the payload stays empty and the stream is
  // not touched.
  if (method != nullptr && std::string_view(method) == kChannelMethod) {
    payload = read_body(request);
  }
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // Empty when the request has no view, and also when its view was never given a label.
  const std::string_view label = view != nullptr ? webview_label_of(view) : std::string_view();

  ChannelReply reply;
  if (method == nullptr || std::string_view(method) != kChannelMethod) {
    // Navigations, subresource loads and preflights are no calls; they carry no usable origin
    // either, so the channel refuses them like any unattributable call.
    reply = host.handle_channel_call(
        {webkit_uri_scheme_request_get_uri(request), std::nullopt, {}, label});
  } else {
    // The engine tells neither a worker from a document nor the top document of the call: it
    // keeps remote pages from framing the private scheme itself (registered as local).
    reply = host.handle_channel_call(
        {webkit_uri_scheme_request_get_uri(request), origin, payload, label});
  }

  // The caller reads the reply across origins; allow exactly the calling origin to.
  const std::vector<std::pair<std::string, std::string>> headers{
      {"Access-Control-Allow-Origin", origin_header != nullptr ? origin_header : "*"},
      {"Cache-Control", "no-store"},
  };
  GBytes* body = g_bytes_new(reply.body.data(), reply.body.size());
  // A successful reply goes out as status 200 with JSON, a failed one as 400 with its body as
  // plain text, so the page can tell them apart by status alone.
  finish(request, reply.ok ? SOUP_STATUS_OK : kChannelFailureStatus,
         reply.ok ? kJsonType : kTextType, headers, body);
  g_bytes_unref(body);
}

}  // namespace

// The context keeps the host's bare address, with no destroy callback, so the host must live as
// long as requests can arrive.
void register_uri_schemes(WebKitWebContext* context, PlatformHost& host) {
  const std::string private_scheme(kPrivateScheme);
  const std::string channel_scheme(kChannelScheme);
  webkit_web_context_register_uri_scheme(context, private_scheme.c_str(), serve_private_asset,
                                         &host, nullptr);
  webkit_web_context_register_uri_scheme(context, channel_scheme.c_str(), answer_channel_call,
                                         &host, nullptr);

  // The manager belongs to the context and is not released here.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, private_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_local(security, private_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, private_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, channel_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, channel_scheme.c_str());
}

}  // namespace nib::gtk
