#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace nib {

// Bytes that must stand at `offset` of a file, or, with a window, start anywhere from `offset`
// to `offset + window`. An empty run is unused and always matches.
struct ByteRun {
  std::size_t offset = 0;
  std::string_view bytes;
  std::size_t window = 0;
};

// One way a file kind can begin: every run of the form must match.
struct SignatureForm {
  ByteRun first;
  ByteRun second;
};

enum class SignatureRule {
  byte_runs,  // one of the forms matches
  html_tag,   // leading white space, then one of the HTML tag prefixes (any case), then " " or ">"
};

inline constexpr std::size_t max_signature_forms = 4;

// A file kind recognised from its first bytes, with the content type it is served as.
struct FileSignature {
  std::string_view content_type;
  SignatureRule rule = SignatureRule::byte_runs;
  std::array<SignatureForm, max_signature_forms> forms{};
  std::size_t form_count = 0;
};

// Helpers that keep the signature table readable.
constexpr ByteRun at(std::size_t offset, std::string_view bytes) {
  return {offset, bytes, 0};
}
constexpr ByteRun within(std::size_t offset, std::size_t window, std::string_view bytes) {
  return {offset, bytes, window};
}
constexpr SignatureForm starts(std::string_view bytes) {
  return {at(0, bytes), {}};
}

constexpr FileSignature file_kind(std::string_view content_type,
                                  std::initializer_list<SignatureForm> forms) {
  FileSignature signature{content_type, SignatureRule::byte_runs, {}, 0};
  for (const SignatureForm& form : forms) {
    signature.forms.at(signature.form_count++) = form;
  }
  return signature;
}

}  // namespace nib
