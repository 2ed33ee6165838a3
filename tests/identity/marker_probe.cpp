// A small executable carrying the package-kind marker; prints the kind its marker names, or
// "none". The identity tests stamp copies of it and run them.
#include <iostream>

#include "nib/core/package_marker.h"

int main() {
  std::cout << nib::bundle_type().value_or("none") << '\n';
  return 0;
}
