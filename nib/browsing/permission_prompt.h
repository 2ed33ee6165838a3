#pragma once

#include <span>
#include <string>
#include <string_view>

#include "nib/browsing/permission_store.h"

namespace nib {

// The question a permission prompt asks, naming the asking origin and what it wants, e.g.
// "https://app.example wants to use your camera and microphone."
std::string permission_question(std::string_view origin, std::span<const PermissionKind> kinds);

inline constexpr std::string_view kPermissionTitle = "Permission request";
inline constexpr std::string_view kPermissionRemembered =
    "Your answer is remembered for this site.";
inline constexpr std::string_view kAllowLabel = "_Allow";
inline constexpr std::string_view kDenyLabel = "_Deny";

}  // namespace nib
