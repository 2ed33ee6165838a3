/*
 * Makes the child window that plays the page and records the file drags that OLE delivers to it.
 * make_page_window registers a PageDropTarget on the window, and OLE then calls its drag methods.
 * These read the switch that allow_external_drops sets and answer with a copy or no effect.
 * RegisterDragDrop needs OleInitialize on the calling thread; without it the window is still
 * returned, recorded as "drops not registered".
 */
#include "tests/windows/stand_in_engine/page_window.h"

// ole2.h and shellapi.h need windows.h first.
#include <ole2.h>
#include <shellapi.h>

#include <atomic>
#include <string>

#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

// One switch for all page windows, read at each callback, so a change during a drag shows at the
// next DragOver.
bool external_drops_allowed = true;

// Gives the first file of the drag only, and an empty string for null data or data without a file
// list.
std::string dropped_path(IDataObject* data) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data == nullptr || FAILED(data->GetData(&format, &medium))) return {};
  std::string path;
  if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
    wchar_t first[MAX_PATH] = {};
    if (DragQueryFileW(drop, 0, first, MAX_PATH) > 0) path = narrow(first);
    GlobalUnlock(medium.hGlobal);
  }
  // GetData made the caller owner of the medium; the path is already copied out when it is freed.
  ReleaseStgMedium(&medium);
  return path;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class PageDropTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IDropTarget) || IsEqualIID(id, IID_IUnknown)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    if (!external_drops_allowed) {
      record("page-drag-refused");
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    record("page-drag-enter", dropped_path(data));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    if (external_drops_allowed) record("page-drag-over");
    *effect = external_drops_allowed ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    if (external_drops_allowed) record("page-drag-leave");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    if (!external_drops_allowed) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    record("page-drop", dropped_path(data));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

 private:
  virtual ~PageDropTarget() = default;
  // Starts at 1 for the creator. Registration raises it to 2, the creator's Release leaves 1 for
  // OLE, and RevokeDragDrop brings it to 0, which deletes the target.
  std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

LRESULT CALLBACK page_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Revoked while the window handle is still valid, which gives up OLE's reference to the target.
  if (message == WM_DESTROY) RevokeDragDrop(window);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HWND make_page_window(HWND parent) {
  // A static initializer runs once, so later windows reuse the class instead of registering it
  // again.
  static const ATOM page_class = [] {
    WNDCLASSW type{};
    type.lpfnWndProc = page_procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"stand-in-page";
    return RegisterClassW(&type);
  }();
  (void)page_class;
  // Larger than any client area the tests make: the parent clips it to its own.
  HWND page = CreateWindowExW(0, L"stand-in-page", L"", WS_CHILD | WS_VISIBLE, 0, 0, 8000, 8000,
                              parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (page == nullptr) {
    record("page-window", "not created");
    return nullptr;
  }
  auto* target = new PageDropTarget();
  record("page-window",
         SUCCEEDED(RegisterDragDrop(page, target)) ? "drops registered" : "drops not registered");
  // When registration failed this is the last reference, and the target is deleted here.
  target->Release();
  return page;
}

void allow_external_drops(bool allowed) {
  external_drops_allowed = allowed;
}

}  // namespace stand_in
