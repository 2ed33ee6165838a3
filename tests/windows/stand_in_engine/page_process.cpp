// The stand-in engine's page process, as the real engine's page windows belong to a browser
// process of their own: started by the stand-in (page_window.h), it creates the page window as
// a child of the program's window, registers the page's drop target on it in this process,
// posts kPageWindowMade to the stand-in's report window (wparam: the page window or nothing,
// lparam: kDropsRegistered or not), and runs until its window is destroyed or the program ends.
// It inherits no handle of the program's.
//
//   stand_in_page_process.exe <parent window> <program's process id> <report window>
//
// The page's drop target records what the page receives of a file drag from another program
// ("page-drag-enter", "page-drag-over", "page-drop" with the path, "page-drag-leave") to the
// stand-in's record, and takes the file only while the controller allows external drops
// (kAllowExternalDrops, posted by the stand-in).
#include <windows.h>
// ole2.h and shellapi.h need windows.h first.
#include <ole2.h>
#include <shellapi.h>

#include <atomic>
#include <cwchar>
#include <string>

#include "tests/windows/stand_in_engine/page_window.h"
#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {
namespace {

bool external_drops_allowed = true;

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
  std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

LRESULT CALLBACK page_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kAllowExternalDrops) {
    external_drops_allowed = wparam != 0;
    return 0;
  }
  if (message == WM_DESTROY) {
    RevokeDragDrop(window);
    PostQuitMessage(0);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int run(HWND parent, DWORD program_id, HWND report) {
  HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, program_id);
  if (FAILED(OleInitialize(nullptr))) {
    PostMessageW(report, kPageWindowMade, 0, 0);
    return 1;
  }
  WNDCLASSW type{};
  type.lpfnWndProc = page_procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"stand-in-page";
  RegisterClassW(&type);
  // Larger than any client area the tests make: the parent clips it to its own. No
  // WM_PARENTNOTIFY: the program's thread is waiting for this report, not reading messages.
  HWND page = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"stand-in-page", L"", WS_CHILD | WS_VISIBLE, 0,
                              0, 8000, 8000, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (page == nullptr) {
    PostMessageW(report, kPageWindowMade, 0, 0);
    return 1;
  }
  auto* target = new PageDropTarget();
  const bool registered = SUCCEEDED(RegisterDragDrop(page, target));
  target->Release();
  PostMessageW(report, kPageWindowMade, reinterpret_cast<WPARAM>(page),
               registered ? kDropsRegistered : 0);
  // The page's messages and the calls OLE makes into its drop target, until the window goes
  // (the controller closed, or its parent was destroyed) or the program ends.
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(program != nullptr ? 1 : 0, &program, FALSE,
                                                 INFINITE, QS_ALLINPUT);
    if (program != nullptr && woke == WAIT_OBJECT_0) break;
    MSG message;
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (quit) break;
  }
  if (IsWindow(page)) DestroyWindow(page);
  OleUninitialize();
  return 0;
}

}  // namespace
}  // namespace stand_in

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 4) return 2;
  const auto window = [arguments](int i) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(arguments[i], nullptr, 10)));
  };
  const HWND parent = window(1);
  const auto program_id = static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10));
  const HWND report = window(3);
  LocalFree(arguments);
  return stand_in::run(parent, program_id, report);
}
