#pragma once

#include <span>
#include <string>
#include <string_view>

#include "nib/browsing/permission_store.h"
#include "nib/text/catalogue.h"

namespace nib {

// The question a permission prompt asks, naming the asking origin and what it wants, e.g.
// "https://app.example wants to use your camera and microphone." (in the shown language).
std::string permission_question(std::string_view origin, std::span<const PermissionKind> kinds);
// The prompt's title, note and answers (with their mnemonics) are texts::Key::permission_title,
// permission_remembered, permission_allow and permission_deny.

}  // namespace nib
