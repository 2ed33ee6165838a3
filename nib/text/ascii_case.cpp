/*
 * Lowers ASCII letters by arithmetic, so no locale is consulted, and compares texts byte by byte.
 */
#include "nib/text/ascii_case.h"

#include <algorithm>

namespace nib {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = ascii_lower(c);
  }
  return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Texts of different length are unequal, and neither is copied.
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace nib
