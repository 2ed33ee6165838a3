#pragma once

#include <string_view>

namespace nib::acl {

enum class OriginKind { local, remote };

// Where the calling page was loaded from, as the host learned it from the web engine; a page
// never supplies this itself. Local means the application-private origin of the embedded files;
// everything else is remote, and only then is `url` (the page's address) meaningful.
struct Origin {
  OriginKind kind = OriginKind::local;
  std::string_view url;
};

}  // namespace nib::acl
