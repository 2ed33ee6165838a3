#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Texts of the framework that reach a person: error replies of the command channel (the page
// sees them as a call's error) and the fatal start-up messages on standard error. The access
// texts ("... not allowed by ACL", "... not found") live with the access authority.
namespace nib::texts {

// Command channel: a call the channel cannot read.
std::string payload_too_large(std::size_t limit_bytes);
std::string payload_not_utf8();
std::string payload_malformed(std::string_view parser_message);
std::string payload_not_object(std::string_view json_type);

// Command channel: an argument of a known command is missing or has the wrong type.
std::string argument_missing(std::string_view key, std::string_view argument);
std::string argument_mistyped(std::string_view key, std::string_view argument,
                              std::string_view expected);
std::string window_not_found(std::string_view label);
std::string webview_not_found(std::string_view label);
std::string cursor_position_unavailable();

// An address the system's handler is not given: empty, or too long once encoded.
std::string handler_address_refused(std::size_t address_bytes, std::size_t limit_bytes);

// Built-in groups: path, event, resources, image and menu.
std::string directory_unavailable(std::string_view name);
std::string no_extension(std::string_view path);
std::string resource_not_found(std::uint64_t rid);
std::string resource_of_other_kind(std::uint64_t rid, std::string_view kind);
std::string file_unreadable(std::string_view path, std::string_view reason);
std::string file_too_large(std::string_view path, std::uintmax_t limit_bytes);
std::string image_empty();
std::string invalid_accelerator(std::string_view text, std::string_view reason);
std::string menu_item_not_in_menu(std::uint64_t item, std::uint64_t menu);
std::string menu_empty(std::uint64_t menu);
std::string menu_kind_lacks(std::uint64_t rid, std::string_view kind, std::string_view what);
std::string menu_not_an_item(std::uint64_t rid);
std::string menu_would_contain_itself(std::uint64_t item, std::uint64_t menu);
std::string rgba_length_mismatch(std::size_t length, std::uint32_t width, std::uint32_t height);

// Start-up.
inline constexpr std::string_view kFailedToSetupApp = "Failed to setup app: ";
// An engine refusal after start-up, in the log (the program goes on).
inline constexpr std::string_view kWebviewRefused = "web view: ";
std::string duplicate_service(std::string_view name);
std::string duplicate_window(std::string_view label);
std::string required_value_absent(std::string_view what);
std::string data_folder_not_created(std::string_view path, std::string_view io_error);
// Windows: no WebView2 runtime is available to this user (after the dialog that says so).
inline constexpr std::string_view kWebview2RuntimeMissing =
    "the WebView2 runtime is not available to this user";
// Windows: the runtime's request filters miss cross-origin frames and workers.
inline constexpr std::string_view kWebview2RuntimeTooOld =
    "the WebView2 runtime is too old: this program needs one whose request filters cover every "
    "frame and worker (ICoreWebView2_22); update the WebView2 Runtime";
std::string forced_failure(std::string_view point);

}  // namespace nib::texts
