#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace nib::win32 {

// An interface id written the way documentation prints it ("4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d"),
// turned into a GUID at compile time; a malformed text does not compile.
consteval GUID guid(const char (&text)[37]) {
  auto hex = [](char c) -> std::uint32_t {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    throw "not a hexadecimal digit";
  };
  auto read = [&](std::size_t at, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) value = value * 16 + hex(text[at + i]);
    return value;
  };
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    throw "not a GUID";
  }
  GUID id{};
  id.Data1 = read(0, 8);
  id.Data2 = static_cast<std::uint16_t>(read(9, 4));
  id.Data3 = static_cast<std::uint16_t>(read(14, 4));
  id.Data4[0] = static_cast<std::uint8_t>(read(19, 2));
  id.Data4[1] = static_cast<std::uint8_t>(read(21, 2));
  for (std::size_t i = 0; i < 6; ++i) {
    id.Data4[2 + i] = static_cast<std::uint8_t>(read(24 + i * 2, 2));
  }
  return id;
}

}  // namespace nib::win32
