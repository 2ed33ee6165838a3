#include "nib/win32/menus/window_menus.h"

#include <utility>

#include "nib/win32/menus/menu_accelerators.h"
#include "nib/win32/system/dpi.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// Command ids of the bar's items and of popup items lie apart, so one never names the other.
constexpr WORD kFirstBarCommand = 1;
constexpr WORD kFirstPopupCommand = 0x8000;

std::string_view editing_command(PredefinedItem item) {
  switch (item) {
    case PredefinedItem::copy:
      return "copy";
    case PredefinedItem::cut:
      return "cut";
    case PredefinedItem::paste:
      return "paste";
    case PredefinedItem::select_all:
      return "selectAll";
    case PredefinedItem::undo:
      return "undo";
    case PredefinedItem::redo:
      return "redo";
    default:
      return {};
  }
}

}  // namespace

WindowMenus::WindowMenus(HWND window, PlatformHost& host, std::string label, Actions actions)
    : window_(window),
      host_(host),
      label_(std::move(label)),
      actions_(std::move(actions)),
      show_popup_message_(RegisterWindowMessageW(L"nib-menu-show-popup")),
      run_chosen_message_(RegisterWindowMessageW(L"nib-menu-run-chosen")) {}

WindowMenus::~WindowMenus() {
  forget_bar();
}

void WindowMenus::forget_bar() {
  if (IsWindow(window_) != FALSE) {
    set_menu_accelerators(window_, nullptr);
    if (bar_ && GetMenu(window_) == bar_->handle()) {
      SetMenu(window_, nullptr);
    }
  }
  if (accelerators_ != nullptr) {
    DestroyAcceleratorTable(accelerators_);
    accelerators_ = nullptr;
  }
}

void WindowMenus::set_bar(const MenuNode* menu) {
  std::unique_ptr<Win32Menu> built;
  HACCEL accelerators = nullptr;
  if (menu != nullptr) {
    built = std::make_unique<Win32Menu>(*menu, Win32Menu::Kind::bar, window_dpi(window_),
                                        kFirstBarCommand);
    accelerators = built->make_accelerator_table();
  }
  set_menu_accelerators(window_, accelerators);
  SetMenu(window_, built ? built->handle() : nullptr);  // the client area changes size with it
  DrawMenuBar(window_);
  if (accelerators_ != nullptr) {
    DestroyAcceleratorTable(accelerators_);
  }
  accelerators_ = accelerators;
  bar_ = std::move(built);  // the bar shown before is destroyed only now that none shows it
}

void WindowMenus::popup(const MenuNode& menu, POINT screen) {
  next_popup_ = std::make_unique<Win32Menu>(menu, Win32Menu::Kind::popup, window_dpi(window_),
                                            kFirstPopupCommand);
  next_popup_at_ = screen;
  if (tracking_popup_) {
    EndMenu();  // the next one opens once this one has closed
  }
  // Opened from the queue: a popup's loop runs until the user chooses, and the page's call that
  // asked for it gets its answer now.
  PostMessageW(window_, show_popup_message_, 0, 0);
}

bool WindowMenus::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && lparam == 0 && HIWORD(wparam) <= 1) {
    // From the bar (0) or one of its accelerators (1).
    if (const MenuChoice* choice = bar_ ? bar_->choice(LOWORD(wparam)) : nullptr) {
      choose(*choice);
      return true;
    }
    return false;
  }
  if (message == show_popup_message_) {
    show_popup();
    return true;
  }
  if (message == run_chosen_message_) {
    run_chosen();
    return true;
  }
  if (message == WM_DESTROY) {
    set_menu_accelerators(window_, nullptr);
    if (bar_ && GetMenu(window_) == bar_->handle()) {
      bar_->leave_to_window();
    }
  }
  return false;
}

void WindowMenus::show_popup() {
  if (!next_popup_ || tracking_popup_) {
    return;
  }
  const std::unique_ptr<Win32Menu> shown = std::move(next_popup_);
  // The menu closes when the user clicks elsewhere only if its owner is in front. It opens with
  // its top-left corner at the point (the default alignment).
  SetForegroundWindow(window_);
  tracking_popup_ = true;
  const auto command =
      static_cast<WORD>(TrackPopupMenuEx(shown->handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                         next_popup_at_.x, next_popup_at_.y, window_, nullptr));
  tracking_popup_ = false;
  PostMessageW(window_, WM_NULL, 0, 0);
  if (const MenuChoice* choice = command != 0 ? shown->choice(command) : nullptr) {
    choose(*choice);
  }
  if (next_popup_) {
    PostMessageW(window_, show_popup_message_, 0, 0);
  }
}

void WindowMenus::choose(const MenuChoice& choice) {
  chosen_.push_back(choice);
  PostMessageW(window_, run_chosen_message_, 0, 0);
}

void WindowMenus::run_chosen() {
  if (chosen_.empty()) {
    return;
  }
  const MenuChoice choice = std::move(chosen_.front());
  chosen_.pop_front();
  run(choice);  // may end the window and these menus with it
}

void WindowMenus::run(const MenuChoice& choice) {
  if (choice.kind != MenuKind::predefined) {
    host_.menu_item_activated(label_, choice.rid);
    return;
  }
  if (const std::string_view command = editing_command(choice.predefined); !command.empty()) {
    if (actions_.edit) {
      actions_.edit(command);
    }
    return;
  }
  switch (choice.predefined) {
    case PredefinedItem::minimize:
      ShowWindow(window_, SW_MINIMIZE);
      break;
    case PredefinedItem::maximize:
      ShowWindow(window_, IsZoomed(window_) != FALSE ? SW_RESTORE : SW_MAXIMIZE);
      break;
    case PredefinedItem::fullscreen:
      if (actions_.toggle_fullscreen) {
        actions_.toggle_fullscreen();
      }
      break;
    case PredefinedItem::close_window:
      PostMessageW(window_, WM_CLOSE, 0, 0);  // as the title bar's button closes it
      break;
    case PredefinedItem::quit:
      if (actions_.quit) {
        actions_.quit();
      }
      break;
    case PredefinedItem::about: {
      const std::wstring name = to_utf16(choice.about_name);
      const std::wstring text = name + L"\n" + to_utf16(choice.about_version);
      const std::wstring title = L"About " + name;
      MessageBoxW(window_, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
      break;
    }
    default:
      break;
  }
}

}  // namespace nib::win32
