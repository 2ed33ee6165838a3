#pragma once

#include "nib/acl/access_authority.h"
#include "nib/assets/asset_table.h"
#include "nib/core/app_configuration.h"
#include "nib/core/image.h"
#include "nib/core/package_identity.h"
#include "nib/shell/page_background.h"

namespace nib {

// Everything compiled into an application that the framework runs it with. Built once, then
// moved into Builder::run, which owns it for the rest of the process.
struct Context {
  AppConfiguration config;
  PackageIdentity package_info;
  Image default_window_icon;
  const AssetTable* assets = nullptr;  // constant data of the executable
  acl::AccessAuthority access;
  PageBackground start_page_background;
};

}  // namespace nib
