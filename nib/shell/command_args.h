#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  std::optional<double> optional_number(std::string_view name) const;
  std::optional<bool> optional_bool(std::string_view name) const;
  bool required_bool(std::string_view name) const;
  // A whole number from 0 to `max`.
  std::uint64_t required_count(std::string_view name, std::uint64_t max) const;
  std::optional<std::uint64_t> optional_count(std::string_view name, std::uint64_t max) const;
  std::vector<std::string> required_strings(std::string_view name) const;
  // An array of whole numbers from 0 to 255.
  std::vector<std::uint8_t> required_bytes(std::string_view name) const;
  // The argument as sent, or nullptr when it is absent or null.
  const nlohmann::json* find(std::string_view name) const;
  std::string_view key() const { return key_; }
  // Fails naming the argument: it "must be <expected>".
  [[noreturn]] void fail(std::string_view name, std::string_view expected) const;

 private:
  std::string_view key_;
  const nlohmann::json& args_;
};

}  // namespace nib
