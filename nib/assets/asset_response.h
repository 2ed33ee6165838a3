#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nib {

// The answer to one request of the web view to the application-private origin.
struct AssetResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

}  // namespace nib
