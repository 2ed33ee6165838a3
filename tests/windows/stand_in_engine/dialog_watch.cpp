/*
 * A repeating thread timer looks for visible dialogs of the current thread, records new ones and
 * may click a button. The list of dialogs already seen is shared between ticks: a tick first drops
 * those that have gone, then enumerates the windows to add new ones.
 */
#include "tests/windows/stand_in_engine/dialog_watch.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

struct Shown {
  HWND dialog;
  bool clicked;
};

std::vector<Shown>& shown() {
  static std::vector<Shown> dialogs;
  return dialogs;
}

// The ampersands that mark mnemonics are dropped, so a button labelled "&Yes" matches the wanted
// text "Yes".
std::wstring text_of(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  std::wstring plain;
  for (const wchar_t* c = text; *c != 0; ++c) {
    if (*c != L'&') plain.push_back(*c);
  }
  return plain;
}

std::wstring wanted_button() {
  wchar_t value[64] = {};
  const DWORD length = GetEnvironmentVariableW(L"QM_STAND_IN_DIALOG_BUTTON", value, 64);
  // For a value that does not fit, the call returns the size needed, here 64 or more, and that
  // counts as unset.
  return length == 0 || length >= 64 ? std::wstring() : std::wstring(value);
}

struct Found {
  std::vector<std::wstring> texts;
  HWND button = nullptr;
  std::wstring wanted;
};

BOOL CALLBACK each_child(HWND child, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  const std::wstring text = text_of(child);
  if (!text.empty() && IsWindowVisible(child)) found->texts.push_back(text);
  if (!found->wanted.empty() && text == found->wanted) found->button = child;
  return TRUE;
}

BOOL CALLBACK each_window(HWND window, LPARAM) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  // "#32770" is the system's window class for dialogs.
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  auto& dialogs = shown();
  if (std::any_of(dialogs.begin(), dialogs.end(),
                  [window](const Shown& seen) { return seen.dialog == window; })) {
    return TRUE;
  }
  Found found;
  found.wanted = wanted_button();
  EnumChildWindows(window, each_child, reinterpret_cast<LPARAM>(&found));
  std::wstring line = text_of(window);
  for (const std::wstring& text : found.texts) line += L"|" + text;
  record("dialog-shown", narrow(line.c_str()));
  dialogs.push_back({window, found.button != nullptr});
  // The click is posted, so the enumeration ends before the dialog reacts to it.
  if (found.button != nullptr) PostMessageW(found.button, BM_CLICK, 0, 0);
  return TRUE;
}

void CALLBACK look(HWND, UINT, UINT_PTR id, DWORD) {
  // One shot at a time, set again each time: a timer that lives on would share its id with
  // whatever kills timers by id on this thread.
  KillTimer(nullptr, id);
  auto& dialogs = shown();
  // Closed dialogs go first because Windows may reuse a window handle, and a new dialog would then
  // pass as already seen.
  for (auto seen = dialogs.begin(); seen != dialogs.end();) {
    if (IsWindow(seen->dialog) && IsWindowVisible(seen->dialog)) {
      ++seen;
      continue;
    }
    if (!seen->clicked) record("dialog-withdrawn");
    seen = dialogs.erase(seen);
  }
  EnumThreadWindows(GetCurrentThreadId(), each_window, 0);
  SetTimer(nullptr, 0, 50, look);
}

}  // namespace

void watch_for_dialogs() {
  static bool watching = false;
  if (!watching) {
    // If the timer could not be set, the flag stays false and a later call tries again.
    watching = SetTimer(nullptr, 0, 50, look) != 0;
  }
}

}  // namespace stand_in
