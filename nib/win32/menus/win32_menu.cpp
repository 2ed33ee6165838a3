/*
 * Builds a system menu from a menu tree by recursion, giving each selectable item the next command
 * id and storing what it does at the matching place in choices_. A WM_COMMAND id is later turned
 * back into that choice by subtracting the first id. Accelerators are gathered during the same
 * walk and made into a table on request. The object owns the menu and its icon bitmaps unless the
 * menu is left to a window that is being destroyed.
 */
#include "nib/win32/menus/win32_menu.h"

#include <algorithm>
#include <cstdint>

#include "nib/win32/menus/menu_keys.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

constexpr unsigned kIconSize = 16;  // logical pixels
constexpr WORD kLastCommand = 0xFFFF;

// A 32-bit top-down bitmap of `icon` scaled to `size` pixels square, its colours premultiplied
// by alpha as menus draw them; nullptr when the system cannot make one.
HBITMAP icon_bitmap(const RgbaImage& icon, unsigned size) {
  // The size check guarantees four bytes for each pixel, which the unchecked pointer arithmetic
  // below relies on.
  if (icon.width == 0 || icon.height == 0 ||
      icon.rgba.size() != std::size_t{icon.width} * icon.height * 4) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(size);
  // A negative height makes the first row in memory the top one, matching the row order of the
  // source image.
  info.bmiHeader.biHeight = -static_cast<LONG>(size);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    return nullptr;
  }
  auto* bgra = static_cast<std::uint8_t*>(bits);
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      // The source pixel under this pixel's centre.
      const std::size_t sx = (std::size_t{x} * 2 + 1) * icon.width / (std::size_t{size} * 2);
      // Scaling a 32-pixel icon to 16, row 0 reads source row 1 and row 15 reads row 31. Since y *
      // 2 + 1 is below size * 2, the result stays inside the source.
      const std::size_t sy = (std::size_t{y} * 2 + 1) * icon.height / (std::size_t{size} * 2);
      const std::uint8_t* rgba = icon.rgba.data() + (sy * icon.width + sx) * 4;
      std::uint8_t* out = bgra + (std::size_t{y} * size + x) * 4;
      const unsigned alpha = rgba[3];
      // Red and blue swap places because the bitmap stores blue first. A colour value of 200 at
      // alpha 128 becomes 200 * 128 / 255 = 100.
      out[0] = static_cast<std::uint8_t>(rgba[2] * alpha / 255);
      out[1] = static_cast<std::uint8_t>(rgba[1] * alpha / 255);
      out[2] = static_cast<std::uint8_t>(rgba[0] * alpha / 255);
      out[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return bitmap;
}

void append_item(HMENU menu, const MENUITEMINFOW& item) {
  const int count = GetMenuItemCount(menu);
  // Inserting by position at the current count appends the item. GetMenuItemCount answers -1 on
  // failure, which is turned into 0 here.
  InsertMenuItemW(menu, static_cast<UINT>(count > 0 ? count : 0), TRUE, &item);
}

}  // namespace

std::wstring menu_label(const MenuNode& node) {
  std::wstring label;
  for (const wchar_t c : to_utf16(node.text)) {
    label.push_back(c);
    if (c == L'&') {
      label.push_back(L'&');
    }
  }
  if (node.accelerator) {
    label += L'\t' + to_utf16(node.accelerator->text());
  }
  return label;
}

Win32Menu::Win32Menu(const MenuNode& menu, Kind kind, unsigned dpi, WORD first_command)
    : menu_(kind == Kind::bar ? CreateMenu() : CreatePopupMenu()),
      dpi_(dpi),
      first_command_(first_command) {
  if (menu_ != nullptr) {
    fill(menu_, menu, true);
  }
}

Win32Menu::~Win32Menu() {
  // Null when creation failed or after leave_to_window(), when the window destroys the menu
  // instead.
  if (menu_ != nullptr) {
    DestroyMenu(menu_);  // with its submenus
  }
  // DestroyMenu does not free item bitmaps, so they are deleted here, once the menu that drew them
  // is gone.
  for (HBITMAP bitmap : bitmaps_) {
    DeleteObject(bitmap);
  }
}

const MenuChoice* Win32Menu::choice(WORD command) const {
  // Without this check a smaller id would give a negative difference, which turns into a huge
  // index.
  if (command < first_command_) {
    return nullptr;
  }
  const std::size_t index = command - first_command_;
  return index < choices_.size() ? &choices_[index] : nullptr;
}

HACCEL Win32Menu::make_accelerator_table() const {
  if (accelerators_.empty()) {
    return nullptr;
  }
  // CreateAcceleratorTableW takes a pointer to non-const entries, so this const method hands it a
  // copy.
  std::vector<ACCEL> entries = accelerators_;
  return CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

void Win32Menu::fill(HMENU target, const MenuNode& menu, bool enabled) {
  for (const auto& node : menu.items) {
    add_item(target, *node, enabled);
  }
}

void Win32Menu::add_item(HMENU target, const MenuNode& node, bool enabled) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  if (node.kind == MenuKind::predefined && node.predefined == PredefinedItem::separator) {
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_SEPARATOR;
    append_item(target, item);
    return;
  }
  std::wstring label = menu_label(node);
  item.fMask = MIIM_STRING | MIIM_STATE;
  // The item only points into `label`, which therefore has to live until append_item() has run;
  // the system copies the text then.
  item.dwTypeData = label.data();
  item.fState = node.enabled ? MFS_ENABLED : MFS_DISABLED;
  if (node.kind == MenuKind::submenu) {
    item.fMask |= MIIM_SUBMENU;
    item.hSubMenu = CreatePopupMenu();
    // A disabled submenu passes false down to everything below it. Those items keep their own look
    // but add no accelerators, so a shortcut can't run what the user can't reach.
    fill(item.hSubMenu, node, enabled && node.enabled);
    append_item(target, item);
    return;
  }
  const std::size_t index = choices_.size();
  // Keeps first_command_ + index within a WORD. Starting at 0x8000, the last index accepted is
  // 0x7FFF, which gives id 0xFFFF.
  if (index > static_cast<std::size_t>(kLastCommand - first_command_)) {
    return;  // more items than command ids
  }
  const auto command = static_cast<WORD>(first_command_ + index);
  // Must be pushed for each id handed out, in the same order, because choice() finds the entry by
  // command - first_command_.
  choices_.push_back({node.rid, node.kind, node.predefined, node.about_name, node.about_version});
  item.fMask |= MIIM_ID;
  item.wID = command;
  if (node.kind == MenuKind::check && node.checked) {
    item.fState |= MFS_CHECKED;
  }
  if (node.kind == MenuKind::icon && node.icon) {
    // At 144 DPI the size is 16 * 144 / 96 = 24 pixels. If no bitmap can be made, the item is
    // still added, without its icon.
    if (HBITMAP bitmap = icon_bitmap(*node.icon, kIconSize * dpi_ / USER_DEFAULT_SCREEN_DPI)) {
      bitmaps_.push_back(bitmap);
      item.fMask |= MIIM_BITMAP;
      item.hbmpItem = bitmap;
    }
  }
  append_item(target, item);
  if (node.accelerator && enabled && node.enabled) {
    if (auto entry = accelerator_entry(*node.accelerator, command)) {
      accelerators_.push_back(*entry);
    }
  }
}

}  // namespace nib::win32
