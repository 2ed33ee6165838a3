#include "nib/shell/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace nib {

void fatal_error(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // No destructors: the event loop and the web engine may be in the middle of a callback.
  std::_Exit(kFatalExitStatus);
}

}  // namespace nib
