/*
 * Turns an RGBA picture into an icon by copying it into a 32-bit DIB section and pairing that with
 * a one-bit mask. CreateIconIndirect copies both bitmaps, so they are deleted here whether or not
 * it succeeds, and only the icon passes to the caller.
 */
#include "nib/win32/window/window_icon.h"

#include <cstdint>
#include <vector>

namespace nib::win32 {

HICON icon_from_image(const Image& image) {
  const std::size_t pixels = std::size_t{image.width} * image.height;
  // The exact length check keeps the copy loop below in bounds: a 16 by 16 picture must bring 1024
  // bytes.
  if (pixels == 0 || image.rgba.size() != pixels * 4) {
    return nullptr;
  }
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = static_cast<LONG>(image.width);
  header.bV5Height = -static_cast<LONG>(image.height);  // top row first
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;

  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                    DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (colour == nullptr) {
    return nullptr;
  }
  auto* bgra = static_cast<std::uint8_t*>(bits);
  // Blue sits in the lowest byte under the masks above, so red and blue swap places: 10 20 30 FF
  // becomes 30 20 10 FF. Rows of 32-bit pixels need no padding, so one running index covers the
  // picture.
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* rgba = image.rgba.data() + i * 4;
    bgra[i * 4 + 0] = rgba[2];
    bgra[i * 4 + 1] = rgba[1];
    bgra[i * 4 + 2] = rgba[0];
    bgra[i * 4 + 3] = rgba[3];
  }
  // The alpha channel decides transparency; the mask is still required and stays all zero.
  const std::size_t mask_row = ((image.width + 15) / 16) * 2;
  // CreateBitmap expects rows padded to 16 bits: a width of 17 gives 4 bytes a row.
  std::vector<std::uint8_t> mask_bits(mask_row * image.height, 0);
  HBITMAP mask = CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1, 1,
                              mask_bits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = mask != nullptr ? CreateIconIndirect(&info) : nullptr;
  DeleteObject(colour);
  if (mask != nullptr) {
    DeleteObject(mask);
  }
  return icon;
}

}  // namespace nib::win32
