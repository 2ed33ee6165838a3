#pragma once

#include <string>
#include <vector>

#include "tests/windows/stand_in_engine/closing_parts.h"
#include "tests/windows/stand_in_engine/com_base.h"

namespace stand_in {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// What window.open asked of its window: a position and a size, each given or not.
class WindowFeatures final : public Com<WindowFeaturesBase> {
 public:
  struct Asked {
    bool has_position = false;
    UINT32 left = 0, top = 0;
    bool has_size = false;
    UINT32 width = 0, height = 0;
  };
  explicit WindowFeatures(Asked asked) : Com({ICoreWebView2WindowFeatures::iid}), asked_(asked) {}
  HRESULT STDMETHODCALLTYPE get_HasPosition(BOOL* has) override;
  HRESULT STDMETHODCALLTYPE get_HasSize(BOOL* has) override;
  HRESULT STDMETHODCALLTYPE get_Left(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE get_Top(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE get_Width(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE get_Height(UINT32* value) override;

 private:
  Asked asked_;
};

// A web view's document title, as the page sets it, and the engine's report of its change.
struct AppWindowWebview : ClosingWebview {
  AppWindowWebview() = default;
  AppWindowWebview(const AppWindowWebview&) = delete;
  AppWindowWebview& operator=(const AppWindowWebview&) = delete;
  ~AppWindowWebview();
  HRESULT STDMETHODCALLTYPE
  add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* handler,
                           EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;

  // The page names itself; recorded with the window's title once the program heard of it
  // ("window-title").
  void page_titled(const std::wstring& title, HWND window);

 private:
  std::wstring title_;
  std::vector<ICoreWebView2DocumentTitleChangedEventHandler*> title_handlers_;
};

#pragma GCC diagnostic pop

}  // namespace stand_in
