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

// Whether the user is asked for (or their remembered answer given to) a page's request, or the
// request is denied at once: notifications are denied where the program cannot show them (an
// engine that hands it none), so that a page is never told "granted" and then shown nothing.
enum class PermissionRoute { ask_user, deny };
PermissionRoute permission_route(PermissionKind kind, bool notifications_shown);

}  // namespace nib
