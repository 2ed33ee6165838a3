// stamp-package-kind: writes the package-kind marker text into a built executable, as the
// packaging step does before shipping it ("DEB" in a .deb, "NSS" in an NSIS installer, ...),
// or reads the marker back.
//
//   stamp-package-kind <executable> <TEXT>    stamp TEXT into the file in place
//   stamp-package-kind --read <executable>    print the marker text and the kind it names

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nib/core/package_kind.h"
#include "tools/stamp-package-kind/marker_in_file.h"

namespace {

constexpr std::string_view usage =
    "usage: stamp-package-kind <executable> <TEXT>\n"
    "       stamp-package-kind --read <executable>\n";

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open '" + path + "'");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rewrites the file's bytes in place, so its permissions and ownership stay as they are.
void overwrite_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + path + "'");
}

void print_marker(const std::string& path) {
  const std::string text = stamp_package_kind::read_marker_text(read_file(path));
  std::cout << "text: " << text << '\n'
            << "kind: " << nib::package_kind_from_marker(text).value_or("none") << '\n';
}

void stamp(const std::string& path, std::string_view text) {
  std::vector<std::uint8_t> bytes = read_file(path);
  stamp_package_kind::stamp_marker_text(bytes, text);
  overwrite_file(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 2) {
    std::cerr << usage;
    return EXIT_FAILURE;
  }
  const bool reading = args[0] == "--read";
  const std::string& path = reading ? args[1] : args[0];
  try {
    if (reading) {
      print_marker(path);
    } else {
      stamp(path, args[1]);
    }
  } catch (const std::exception& error) {
    std::cerr << "stamp-package-kind: '" << path << "': " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
