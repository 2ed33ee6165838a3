#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The page of the hosted app a restart into an upgraded program left for this start, in the
// note "restart-address" of the data folder; the note is removed whatever it holds. Nothing when
// there is no fresh note on the hosted app.
std::optional<std::string> take_restart_page(std::string_view identifier,
                                             std::string_view hosted_origin);

}  // namespace quillmere
