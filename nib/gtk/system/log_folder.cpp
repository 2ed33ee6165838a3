// Where the program's logs go on Linux: $XDG_STATE_HOME/<identifier>/logs, or the logs folder
// in the data folder when no state folder is set.
#include <glib.h>

#include "nib/shell/fatal.h"

namespace nib {

std::optional<std::filesystem::path> platform_log_folder(std::string_view identifier) {
  const char* state = g_getenv("XDG_STATE_HOME");
  const std::filesystem::path base = state != nullptr && g_path_is_absolute(state) != FALSE
                                         ? std::filesystem::path(state)
                                         : std::filesystem::path(g_get_user_data_dir());
  return base / std::string(identifier) / "logs";
}

}  // namespace nib
