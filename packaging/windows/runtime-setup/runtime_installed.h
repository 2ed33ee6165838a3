#pragma once

namespace quillmere::runtime_setup {

// Whether the WebView2 Evergreen runtime is installed for this machine or this user: the
// version value "pv" its installer registers under EdgeUpdate\Clients, or the runtime folder
// "EBWebView" under EdgeUpdate\ClientState that the program itself looks up at start.
bool webview2_runtime_installed();

}  // namespace quillmere::runtime_setup
