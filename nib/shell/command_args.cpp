#include "nib/shell/command_args.h"

#include "nib/shell/texts.h"

namespace nib {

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
    throw InvalidArguments(texts::argument_mistyped(key_, name, "a string"));
  }
  return value->get<std::string>();
}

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
  if (!value->is_number()) {
    throw InvalidArguments(texts::argument_mistyped(key_, name, "a number"));
  }
  return value->get<double>();
}

}  // namespace nib
