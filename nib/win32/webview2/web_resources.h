#pragma once

#include <string_view>

#include "nib/shell/platform_host.h"
#include "nib/shell/web_constants.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {

// The web-resource filters of a web view: the application-private origin and the command
// channel's address. Requests to any other address never reach the program.
inline constexpr const wchar_t* kPrivateOriginFilter = web::kPrivateOriginFilter;
inline constexpr const wchar_t* kChannelFilter = web::kChannelFilter;

// Answers one request the filters caught: a file of the private origin from the asset table, or
// a call of the command channel (its body read up to just past the size limit, its Origin
// header as the engine set it). Returns nothing for an address of neither kind, which the
// engine then loads as usual.
ComPtr<wv2::ICoreWebView2WebResourceResponse> answer_web_resource(
    wv2::ICoreWebView2Environment& environment, wv2::ICoreWebView2WebResourceRequest& request,
    PlatformHost& host, std::string_view webview_label);

}  // namespace nib::win32
