#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/windows/stand_in_engine/com_base.h"

namespace stand_in {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The controller's part in tying the web view to its window: it records each focus hand-over
// ("move-focus"), each report of the window's move ("parent-moved") and the external-drop switch
// ("allow-external-drop").
struct WindowController : ControllerBase {
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override;
};

// The web view's part: an element entering or leaving fullscreen, and a new document.
struct WindowWebview : WebviewBase {
  WindowWebview() = default;
  WindowWebview(const WindowWebview&) = delete;
  WindowWebview& operator=(const WindowWebview&) = delete;
  ~WindowWebview();
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
      ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler,
      EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* fullscreen) override;
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                               EventRegistrationToken* token) override;

  void change_fullscreen(bool fullscreen);
  void load_new_document();

 private:
  bool fullscreen_ = false;
  std::vector<ICoreWebView2ContainsFullScreenElementChangedEventHandler*> fullscreen_handlers_;
  std::vector<ICoreWebView2ContentLoadingEventHandler*> loading_handlers_;
};

#pragma GCC diagnostic pop

// What the window scenario needs of the stand-in web view besides its window parts.
struct ScenarioPage {
  WindowWebview* webview = nullptr;  // referenced for the scenario's length
  HWND window = nullptr;
  // Sends a command-channel call from the local origin ("plugin%3Aevent%7Clisten") and
  // returns the answer as "<status> <body>".
  std::function<std::string(const std::wstring& command, const std::string& body)> call_local;
  std::function<void(UINT milliseconds, std::function<void()> work)> later;
  // The next top document: the hosted app's page, or a page of the program's own (what the web
  // view's source then says).
  std::function<void(bool hosted_app)> show_top_document;
};

// Instead of the usual start-up (QM_STAND_IN_SCENARIO=window): a local page listens to the host
// events; the window is resized, moved, deactivated, activated and moved to a monitor of another
// scale; an element enters and leaves fullscreen; a file is dragged onto the window and dropped,
// then dragged in again and the drag cancelled; the apps' colour setting turns dark and back (in
// the prefix's registry, left as it was after); a new document commits and its page listens
// again; then the window is asked to close. Each step is recorded.
void play_window_scenario(ScenarioPage page);

}  // namespace stand_in
