#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

namespace nib {

// The answer to one page call: a JSON value on success, or an error text that the page receives
// exactly as written (the promise of the call rejects with it).
class CommandResult {
 public:
  // The value is moved into the result; clang-tidy 14 misreads the variant's converting move.
  static CommandResult success(
      nlohmann::json value = nullptr) {  // NOLINT(performance-unnecessary-value-param)
    return CommandResult(std::move(value));
  }
  static CommandResult failure(std::string error_text) {
    return CommandResult(Error{std::move(error_text)});
  }

  bool ok() const { return std::holds_alternative<nlohmann::json>(outcome_); }
  // Only valid when ok().
  const nlohmann::json& value() const { return std::get<nlohmann::json>(outcome_); }
  // Only valid when !ok().
  const std::string& error() const { return std::get<Error>(outcome_).text; }

 private:
  struct Error {
    std::string text;
  };
  explicit CommandResult(nlohmann::json value)  // NOLINT(performance-unnecessary-value-param)
      : outcome_(std::move(value)) {}
  explicit CommandResult(Error error) : outcome_(std::move(error)) {}

  std::variant<nlohmann::json, Error> outcome_;
};

}  // namespace nib
