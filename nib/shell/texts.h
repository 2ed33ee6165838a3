#pragma once

#include <string>
#include <string_view>

namespace nib::texts {

// Error texts that pages receive from the command channel, exactly as written here.

inline std::string command_not_found(std::string_view key) {
  return "Command " + std::string(key) + " not found";
}

inline std::string plugin_not_found(std::string_view short_name) {
  return "plugin " + std::string(short_name) + " not found";
}

}  // namespace nib::texts
