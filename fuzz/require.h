#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A property every input must keep; a broken one is a finding: the fuzzer saves the input.
inline void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
