/*
 * Wraps the generated constant arrays in views, so a call copies no pixels.
 */
#include "icons/default_window_icon.h"

#include "icons/icon_data.h"

namespace quillmere {

nib::Image default_window_icon() {
  return {icon_data::window_icon_rgba, icon_data::width, icon_data::height};
}

std::span<const std::uint8_t> icon_resource_image() {
  return icon_data::icon_resource_image;
}

}  // namespace quillmere
