/*
 * Gathers the compiled-in configuration, identity, icon, assets and access rules into one context.
 * The test seams come first, so a forced failure throws before any of these is built.
 */
#include "src/app_context.h"

#include <stdexcept>

#include "capabilities/compiled_access.h"
#include "config/app_configuration.h"
#include "config/package_identity.h"
#include "frontend/embedded_assets.h"
#include "icons/default_window_icon.h"
#include "nib/shell/test_seam.h"
#include "nib/shell/texts.h"
#include "src/start_page_background.h"

namespace quillmere {

nib::Context make_app_context() {
  if (nib::test_seam_forces("context")) {
    throw std::runtime_error(nib::texts::forced_failure("context"));
  }
  if (nib::test_seam_forces("context-foreign")) {
    // Not derived from std::exception, so it gets past handlers for that type and reaches a catch
    // (...).
    struct ForeignFailure {};
    throw ForeignFailure{};  // a failure that is no std::exception
  }
  // Only the address of the assets is stored, so they must outlive the context.
  return nib::Context{
      .config = make_configuration(),
      .package_info = make_package_identity(),
      .default_window_icon = default_window_icon(),
      .assets = &embedded_assets(),
      .access = nib::acl::AccessAuthority(permission_catalogue(), resolved_access()),
      .start_page_background = kStartPageBackground,
  };
}

}  // namespace quillmere
