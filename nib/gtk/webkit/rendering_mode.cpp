/*
 * Asks for GPU compositing when /dev/dri lists a renderD entry, and otherwise turns compositing
 * and the DMA-BUF renderer off.
 */
#include "nib/gtk/webkit/rendering_mode.h"

#include <filesystem>
#include <string>

namespace nib::gtk {
namespace {

bool has_render_node() {
  std::error_code error;
  // A missing or unreadable folder sets `error` and gives an empty range, which counts as no GPU.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) {
      return true;
    }
  }
  return false;
}

}  // namespace

WebKitHardwareAccelerationPolicy choose_rendering_mode() {
  if (has_render_node()) {
    return WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
  }
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  return WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

}  // namespace nib::gtk
