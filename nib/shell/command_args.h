#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nib {

// An argument of a call is missing or of the wrong type; what() is the page's error text.
class InvalidArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments of one call (a JSON object). Each getter throws InvalidArguments naming the
// command key and the argument. An argument that is null counts as absent.
class CommandArgs {
 public:
  CommandArgs(std::string_view key, const nlohmann::json& args) : key_(key), args_(args) {}

  std::optional<std::string> optional_string(std::string_view name) const;
  std::string required_string(std::string_view name) const;
  double required_number(std::string_view name) const;

 private:
  const nlohmann::json* find(std::string_view name) const;

  std::string_view key_;
  const nlohmann::json& args_;
};

}  // namespace nib
