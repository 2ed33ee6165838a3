#include <optional>
#include <string_view>

#include "src/run.h"

int main(int argc, char** argv) {
  // Only a command line of exactly one argument carries a link; run() decides whether to read it.
  quillmere::run(argc == 2 ? std::optional<std::string_view>(argv[1]) : std::nullopt);
  return 0;
}
