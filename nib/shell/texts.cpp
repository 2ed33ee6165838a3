#include "nib/shell/texts.h"

#include <initializer_list>

namespace nib::texts {
namespace {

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

std::string payload_not_utf8() {
  return "invalid call: the payload is not valid UTF-8";
}

std::string payload_malformed(std::string_view parser_message) {
  return concat({"invalid call: the payload is not JSON (", parser_message, ")"});
}

std::string payload_not_object(std::string_view json_type) {
  return concat({"invalid call: the payload must be a JSON object, not ", json_type});
}

std::string argument_missing(std::string_view key, std::string_view argument) {
  return concat({"invalid args for command ", key, ": missing required argument `", argument, "`"});
}

std::string argument_mistyped(std::string_view key, std::string_view argument,
                              std::string_view expected) {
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
