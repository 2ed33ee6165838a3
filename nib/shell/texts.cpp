/*
 * Builds the messages shown to people, either as a fixed sentence or by joining literals and the
 * caller's values through concat(). The functions hold no state and return a string of their own.
 * Values go in verbatim, without escaping, so the caller supplies wording that fits the sentence
 * around it, and numbers are printed in plain decimal.
 */
#include "nib/shell/texts.h"

#include <initializer_list>

namespace nib::texts {
namespace {

// The parts are views, some of them of std::to_string() temporaries in the caller's braced list.
// Those live until the caller's full expression ends, so copying them here is in time; keeping the
// list for later would leave dangling views.
std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

}  // namespace

std::string payload_too_large(std::size_t limit_bytes) {
  return concat(
      {"invalid call: the payload is larger than ", std::to_string(limit_bytes), " bytes"});
}

std::string handler_address_refused(std::size_t address_bytes, std::size_t limit_bytes) {
  // The count only selects the text and is not printed: 0 gives the empty one, anything else names
  // the limit. It may be below that limit, as encoding can lengthen an address.
  if (address_bytes == 0) {
    return "the address is empty";
  }
  return concat({"the address is longer than ", std::to_string(limit_bytes),
                 " bytes once encoded for the system's handler"});
}

std::string payload_not_utf8() {
  return "invalid call: the payload is not valid UTF-8";
}

std::string payload_malformed(std::string_view parser_message) {
  return concat({"invalid call: the payload is not JSON (", parser_message, ")"});
}

// `json_type` follows "not" directly, so "array" ends the text as "not array".
std::string payload_not_object(std::string_view json_type) {
  return concat({"invalid call: the payload must be a JSON object, not ", json_type});
}

std::string argument_missing(std::string_view key, std::string_view argument) {
  return concat({"invalid args for command ", key, ": missing required argument `", argument, "`"});
}

std::string argument_mistyped(std::string_view key, std::string_view argument,
                              std::string_view expected) {
  // `expected` carries its own article, as in "a string" for "must be a string".
  return concat(
      {"invalid args for command ", key, ": argument `", argument, "` must be ", expected});
}

std::string window_not_found(std::string_view label) {
  return concat({"window not found: ", label});
}

std::string webview_not_found(std::string_view label) {
  return concat({"webview not found: ", label});
}

std::string cursor_position_unavailable() {
  return "the pointer position is not available";
}

std::string directory_unavailable(std::string_view name) {
  return concat({"the ", name, " directory is not available on this system"});
}

std::string no_extension(std::string_view path) {
  return concat({"the path ", path, " has no extension"});
}

std::string resource_not_found(std::uint64_t rid) {
  return concat({"resource id ", std::to_string(rid), " not found"});
}

// `kind` needs its article too: 7 and "an image" give "resource id 7 is not an image".
std::string resource_of_other_kind(std::uint64_t rid, std::string_view kind) {
  return concat({"resource id ", std::to_string(rid), " is not ", kind});
}

std::string file_unreadable(std::string_view path, std::string_view reason) {
  return concat({"cannot read ", path, ": ", reason});
}

std::string file_too_large(std::string_view path, std::uintmax_t limit_bytes) {
  return concat(
      {"cannot read ", path, ": the file is larger than ", std::to_string(limit_bytes), " bytes"});
}

std::string image_empty() {
  return "an image needs a width and a height of at least 1";
}

std::string rgba_length_mismatch(std::size_t length, std::uint32_t width, std::uint32_t height) {
  // Four bytes per pixel: 12 bytes for a 2 x 2 image reads as 12 held, 16 needed. Widening before
  // the multiplication keeps 40000 x 40000 x 4 = 6400000000 from wrapping at 32 bits.
  return concat({"the RGBA data holds ", std::to_string(length), " bytes; a ",
                 std::to_string(width), " x ", std::to_string(height), " image needs ",
                 std::to_string(std::uint64_t{width} * height * 4)});
}

std::string invalid_accelerator(std::string_view text, std::string_view reason) {
  return concat({"invalid accelerator \"", text, "\": ", reason});
}

// Both ids have the same type, so swapped arguments compile and give a wrong text; the item comes
// first.
std::string menu_item_not_in_menu(std::uint64_t item, std::uint64_t menu) {
  return concat({"menu item ", std::to_string(item), " is not in menu ", std::to_string(menu)});
}

std::string menu_empty(std::uint64_t menu) {
  return concat({"menu ", std::to_string(menu), " has no items"});
}

std::string menu_kind_lacks(std::uint64_t rid, std::string_view kind, std::string_view what) {
  return concat({"menu item ", std::to_string(rid), " (", kind, ") has no ", what});
}

std::string menu_not_an_item(std::uint64_t rid) {
  return concat({"menu ", std::to_string(rid), " is a menu bar and cannot be an item"});
}

// The item comes first here as well: 5 and 3 read "adding 5 to 3".
std::string menu_would_contain_itself(std::uint64_t item, std::uint64_t menu) {
  return concat({"adding ", std::to_string(item), " to ", std::to_string(menu),
                 " would put a menu inside itself"});
}

std::string duplicate_service(std::string_view name) {
  return concat({"a service named ", name, " is already registered"});
}

std::string duplicate_window(std::string_view label) {
  return concat({"a window labelled ", label, " already exists"});
}

std::string required_value_absent(std::string_view what) {
  return concat({"a required value is absent: ", what});
}

std::string data_folder_not_created(std::string_view path, std::string_view io_error) {
  return concat({"could not create the web view data folder ", path, ": ", io_error});
}

std::string forced_failure(std::string_view point) {
  return concat({"failure forced by the test seam at ", point});
}

}  // namespace nib::texts
