/*
 * Splits text such as "1.2.3-rc.1+b5" into its parts and puts the parts back together. Parsing
 * cuts the optional parts off the end first, so that only the three numbers are left for the
 * strict number reader. Text that breaks a rule ends in an exception that quotes the whole text,
 * not just the faulty piece.
 */
#include "nib/core/semantic_version.h"

#include <charconv>
#include <stdexcept>

namespace nib {
namespace {

[[noreturn]] void fail(std::string_view text, std::string_view why) {
  throw std::invalid_argument("invalid semantic version \"" + std::string(text) +
                              "\": " + std::string(why));
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-].
bool is_dotted_identifiers(std::string_view part) {
  if (part.empty()) return false;
  // Starting as if after a dot makes a leading dot an empty identifier, refused like the one in
  // "a..b".
  bool previous_dot = true;
  for (char c : part) {
    if (c == '.') {
      if (previous_dot) return false;
      previous_dot = true;
    } else if (is_identifier_char(c)) {
      previous_dot = false;
    } else {
      return false;
    }
  }
  return !previous_dot;
}

std::uint64_t parse_number(std::string_view whole, std::string_view digits, const char* name) {
  if (digits.empty()) fail(whole, std::string(name) + " number is missing");
  if (digits.size() > 1 && digits.front() == '0') {
    fail(whole, std::string(name) + " number has a leading zero");
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range)
    fail(whole, std::string(name) + " number is too large");
  if (error != std::errc() || end != digits.data() + digits.size()) {
    fail(whole, std::string(name) + " number is not an unsigned integer");
  }
  return value;
}

}  // namespace

SemanticVersion SemanticVersion::parse(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;

  // The build part goes first because it may itself hold hyphens: "1.2.3+a-b" has build "a-b" and
  // no pre-release part.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = rest.substr(plus + 1);
    if (!is_dotted_identifiers(version.build)) fail(text, "malformed build metadata");
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = rest.substr(dash + 1);
    if (!is_dotted_identifiers(version.pre_release)) fail(text, "malformed pre-release part");
    rest = rest.substr(0, dash);
  }

  auto first_dot = rest.find('.');
  auto second_dot = first_dot == std::string_view::npos ? first_dot : rest.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos) fail(text, "expected major.minor.patch");
  version.major = parse_number(text, rest.substr(0, first_dot), "major");
  version.minor =
      parse_number(text, rest.substr(first_dot + 1, second_dot - first_dot - 1), "minor");
  version.patch = parse_number(text, rest.substr(second_dot + 1), "patch");
  return version;
}

std::string SemanticVersion::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // Parsing refuses a bare "-" or "+", so in a parsed version an empty part can only mean an
  // absent one.
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build.empty()) text += "+" + build;
  return text;
}

}  // namespace nib
