#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "nib/update/update_offer.h"

namespace nib::win32 {

// A strip of native controls across the top of a window, outside its web view, so no page can
// draw or fake it: a text and the buttons "Restart now" and "Later". Made hidden; the web view
// takes what the strip leaves of the client area (page_area). Its window also carries the
// messages of whoever made it (`message`: timers and WM_APP messages), and tells when the
// window it is in goes away (`destroyed`). Its text is in the system's message font at the DPI of
// the window's monitor, made again when that changes; its buttons are reached with Tab and
// pressed with Enter or Space once the bar has the focus (focus_update_bar, update_bar_keys);
// Tab past them goes back to the page.
class UpdateBar {
 public:
  struct Events {
    std::function<void(update::BarAnswer)> answered;
    std::function<void(UINT, WPARAM, LPARAM)> message;
    std::function<void()> destroyed;
  };

  // Nothing when the strip's window cannot be made.
  static std::unique_ptr<UpdateBar> create(HWND window, Events events);
  ~UpdateBar();
  UpdateBar(const UpdateBar&) = delete;
  UpdateBar& operator=(const UpdateBar&) = delete;

  HWND handle() const { return bar_; }
  void show(const std::string& text);
  void hide();
  // The message font at `dpi` for the text and the buttons, made again only when it changes.
  void fit_font(unsigned dpi);

 private:
  UpdateBar(HWND window, Events events);
  static LRESULT CALLBACK procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam);
  void set_visible(bool visible);

  HWND window_;
  HWND bar_ = nullptr;
  HWND label_ = nullptr;
  HFONT font_ = nullptr;
  unsigned font_dpi_ = 0;
  Events events_;
};

// The keyboard focus to the first button of the update bar in `window` (or the last, when
// `last`); false, and nothing moves, while no bar shows there.
bool focus_update_bar(HWND window, bool last);

// The dialog keys for the update bar's buttons (Tab and Shift+Tab between them, Enter and Space
// to press one), for a message of the event loop. True when the message was one of those and is
// handled; the loop then neither translates nor dispatches it.
bool update_bar_keys(MSG& message);

// The part of `window`'s client area its web view takes: all of it, less the update bar at its
// top while that is shown (laid out across the window's width as this is asked).
RECT page_area(HWND window);

}  // namespace nib::win32
