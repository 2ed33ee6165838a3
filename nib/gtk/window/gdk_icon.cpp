/*
 * Wraps an RGBA picture in a pixbuf that reads the picture's own bytes.
 */
#include "nib/gtk/window/gdk_icon.h"

#include <cstddef>

namespace nib::gtk {

GObjectRef<GdkPixbuf> pixbuf_of(const Image& image) {
  constexpr std::size_t kBytesPerPixel = 4;
  // Widened first so the product is not cut to 32 bits; 16 by 16 needs 1024 bytes.
  const std::size_t expected = std::size_t{image.width} * image.height * kBytesPerPixel;
  if (image.width == 0 || image.height == 0 || image.rgba.size() != expected) {
    return {};
  }
  GBytes* bytes = g_bytes_new_static(image.rgba.data(), image.rgba.size());
  auto pixbuf = GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
      static_cast<int>(image.height), static_cast<int>(image.width * kBytesPerPixel)));
  // The pixbuf holds its own reference to the bytes.
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace nib::gtk
