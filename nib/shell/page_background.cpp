#include "nib/shell/page_background.h"

#include "nib/shell/private_origin.h"

namespace nib {

Color page_canvas(std::string_view address, const Color& early) {
  // The origin is followed by the path, or by nothing; "nib://localhost.example" is another.
  const bool local =
      address.starts_with(kPrivateOrigin) &&
      (address.size() == kPrivateOrigin.size() || address[kPrivateOrigin.size()] == '/');
  return local ? early : kBrowserCanvas;
}

}  // namespace nib
