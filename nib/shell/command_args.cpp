/*
 * Turns the JSON arguments of one call into typed values. Getters look the argument up through
 * find(), which treats null as absent, then check its JSON type before converting it. Absence
 * gives nothing from an optional getter and an exception from a required one, while a wrong type
 * throws from both. No text is converted to a number or the other way round.
 */
#include "nib/shell/command_args.h"

#include "nib/shell/texts.h"

namespace nib {
namespace {

// A whole number as JSON holds it (parsed texts give unsigned, built values may be signed).
std::optional<std::uint64_t> whole_number(const nlohmann::json& value) {
  // Unsigned values are taken first because those above the signed 64-bit range would not survive
  // the signed read below.
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>();
  }
  // Only signed values reach this test, so -1 is refused here. A number held as floating point,
  // such as 2.0, is neither kind and gives nothing.
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

}  // namespace

// The pointer leads into the call's own JSON, so it is valid only as long as that object lives
// unchanged.
const nlohmann::json* CommandArgs::find(std::string_view name) const {
  auto it = args_.find(name);
  if (it == args_.end() || it->is_null()) {
    return nullptr;
  }
  return &*it;
}

std::optional<std::string> CommandArgs::optional_string(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    fail(name, "a string");
  }
  return value->get<std::string>();
}

// A wrong type has already thrown in optional_string, so an empty result here can only mean absent
// or null.
std::string CommandArgs::required_string(std::string_view name) const {
  auto value = optional_string(name);
  if (!value) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  return *std::move(value);
}

double CommandArgs::required_number(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  // Integers pass as well: 3 is returned as 3.0.
  if (!value->is_number()) {
    fail(name, "a number");
  }
  return value->get<double>();
}

}  // namespace nib

namespace nib {

// Being declared noreturn, this lets getters end in a call to it without a return statement after
// it.
void CommandArgs::fail(std::string_view name, std::string_view expected) const {
  throw InvalidArguments(texts::argument_mistyped(key_, name, expected));
}

std::optional<double> CommandArgs::optional_number(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_number()) {
    fail(name, "a number");
  }
  return value->get<double>();
}

std::optional<bool> CommandArgs::optional_bool(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_boolean()) {
    fail(name, "a boolean");
  }
  return value->get<bool>();
}

bool CommandArgs::required_bool(std::string_view name) const {
  auto value = optional_bool(name);
  if (!value) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  return *value;
}

std::optional<std::uint64_t> CommandArgs::optional_count(std::string_view name,
                                                         std::uint64_t max) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  // The limit itself is allowed: with a maximum of 255, 255 is returned, while 256, -1, 2.0 and
  // "5" all fall through to the same error.
  if (auto number = whole_number(*value); number && *number <= max) {
    return number;
  }
  fail(name, "a whole number from 0 to " + std::to_string(max));
}

// The range check happens in optional_count; only absence is left to handle here.
std::uint64_t CommandArgs::required_count(std::string_view name, std::uint64_t max) const {
  auto value = optional_count(name, max);
  if (!value) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  return *value;
}

std::vector<std::string> CommandArgs::required_strings(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  std::vector<std::string> strings;
  // An empty array is valid and gives an empty list.
  if (value->is_array()) {
    for (const nlohmann::json& item : *value) {
      // One item of another type refuses the whole argument, and the items read so far are
      // dropped.
      if (!item.is_string()) {
        fail(name, "an array of strings");
      }
      strings.push_back(item.get<std::string>());
    }
    return strings;
  }
  fail(name, "an array of strings");
}

std::vector<std::uint8_t> CommandArgs::required_bytes(std::string_view name) const {
  const nlohmann::json* value = find(name);
  if (value == nullptr) {
    throw InvalidArguments(texts::argument_missing(key_, name));
  }
  if (!value->is_array()) {
    fail(name, "an array of bytes (whole numbers from 0 to 255)");
  }
  std::vector<std::uint8_t> bytes;
  // The array's length is known, so one allocation holds all the bytes.
  bytes.reserve(value->size());
  for (const nlohmann::json& item : *value) {
    const auto byte = whole_number(item);
    // The range must be checked before the cast, which would otherwise turn 256 into 0. [0, 255]
    // gives two bytes; [256], [-1] and [1.0] are refused.
    if (!byte || *byte > 255) {
      fail(name, "an array of bytes (whole numbers from 0 to 255)");
    }
    bytes.push_back(static_cast<std::uint8_t>(*byte));
  }
  return bytes;
}

}  // namespace nib
