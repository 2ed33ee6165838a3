// The window scenario of the stand-in engine (see window_parts.h), with the other program's
// side of a file drag: a data object carrying one file and a drag source that drops it after a
// few moves of OLE's drag loop.
#include <windows.h>
// ole2.h and shlobj.h need windows.h first.
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "tests/windows/stand_in_engine/recorder.h"
#include "tests/windows/stand_in_engine/window_parts.h"

namespace stand_in {
namespace {

// A path with letters outside ASCII, as a user's profile folder often has.
constexpr const wchar_t* kDroppedPath =
    L"C:\\users\\Zo\u00eb\\Documents\\r\u00e9sum\u00e9 \u65e5\u672c.txt";

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A reference-counted base for a COM object with one interface. The count starts at one, owned by
// the creator, and the object deletes itself at zero, so it must be created with new.
template <typename Interface>
class Unknown : public Interface {
 public:
  explicit Unknown(const IID& id) : id_(id) {}
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, id_) || IsEqualIID(id, IID_IUnknown)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The decremented value is kept in a local because the member is gone after the delete, and
    // rereading the count could see another thread's change.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Virtual, so that the delete in Release destroys the derived object too.
  virtual ~Unknown() = default;

 private:
  IID id_;
  std::atomic<ULONG> references_{1};
};

// Carries one file, as the file manager hands it over (CF_HDROP).
class FileData final : public Unknown<IDataObject> {
 public:
  FileData() : Unknown(IID_IDataObject) {}
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const std::wstring path = kDroppedPath;
    // Room for two terminators: one ends the path, the other ends the list of files. The
    // 36-character path takes 20 + 38 * 2 = 96 bytes.
    const SIZE_T bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    // GHND zeroes the block, which supplies the list's final terminator; the copy below writes
    // only the path's own.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(),
                (path.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    // With no release object named, the receiver owns the block and frees it through
    // ReleaseStgMedium, so each call must allocate a new one.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // tymed is a bit mask, so a caller that accepts several media still matches if global memory
    // is among them.
    return format != nullptr && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL)
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
};

// Holds the drag for a few turns of the drag loop (enter, then moves), then drops it or, as a
// user pressing Escape, cancels it.
class EndAfterMoves final : public Unknown<IDropSource> {
 public:
  explicit EndAfterMoves(HRESULT end) : Unknown(IID_IDropSource), end_(end) {}
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    // A real Escape press cancels even a drag that was meant to end in a drop.
    if (escape) return DRAGDROP_S_CANCEL;
    // The first three calls continue the drag and the fourth returns the chosen end.
    return ++turns_ < 4 ? S_OK : end_;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  HRESULT end_;
  int turns_ = 0;
};

#pragma GCC diagnostic pop

// Gives edges, not a size: a 900 by 700 window at 40,30 reads "40,30,940,730".
std::string rect_text(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

void record_window_rect(const char* what, HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  // WS_CAPTION is made of two bits, so the whole mask is compared; a window with only a border
  // would otherwise count as framed.
  const bool framed = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  record(what, rect_text(frame) + (framed ? " framed" : " frameless"));
}

void record_client(const char* what, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at 0,0, so its right and bottom are the size, and the position on
  // screen has to come from ClientToScreen.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  record(what, std::to_string(client.right) + "x" + std::to_string(client.bottom) + " at " +
                   std::to_string(origin.x) + "," + std::to_string(origin.y));
}

void listen(const ScenarioPage& page, const char* event, int handler) {
  // The event name goes into the JSON unescaped, so it must hold no quotes or backslashes.
  const std::string body = std::string("{\"event\":\"") + event +
                           "\",\"target\":\"*\",\"handler\":" + std::to_string(handler) + "}";
  record("listen", std::string(event) + " " + page.call_local(L"plugin%3Aevent%7Clisten", body));
}

constexpr const wchar_t* kPersonalize =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The user's light or dark app setting changes, as Windows announces it to every window.
void switch_apps_to(HWND window, DWORD light) {
  // Written before the announcement, so a window that rereads the setting while handling the
  // message finds the new value. SendMessageW returns once the window has handled it, which keeps
  // the record in order.
  RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &light,
                  sizeof light);
  SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
}

// Another colour setting changes (the accent colour): the same announcement, the same theme.
void change_accent(HWND window) {
  SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
}

void play_theme_changes(HWND window) {
  DWORD before = 1;
  DWORD size = sizeof before;
  // Remembers whether the value existed at all, since restoring a missing value means deleting it
  // rather than writing the default of 1.
  const bool had_value = RegGetValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme",
                                      RRF_RT_REG_DWORD, nullptr, &before, &size) == ERROR_SUCCESS;
  record("accent-changing");
  change_accent(window);
  record("theme-darkening");
  switch_apps_to(window, 0);
  record("theme-lightening");
  switch_apps_to(window, 1);
  // The registry is put back without an announcement, so the last change the window was told of is
  // the light one.
  if (had_value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &before,
                    sizeof before);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
  }
  record("theme-restored");
}

void drag_a_file_in(HWND window, HRESULT end) {
  RECT client{};
  GetClientRect(window, &client);
  // A third across and a quarter down: a client area of 900 by 700 gives 300,175. The record keeps
  // these client coordinates, while the cursor needs them converted to the screen's.
  POINT inside{client.right / 3, client.bottom / 4};
  ClientToScreen(window, &inside);
  // OLE looks for the drop target under the cursor, so the cursor must be in place before the drag
  // starts.
  SetCursorPos(inside.x, inside.y);
  record("drag-at", std::to_string(client.right / 3) + "," + std::to_string(client.bottom / 4));
  auto* data = new FileData();
  auto* source = new EndAfterMoves(end);
  DWORD effect = DROPEFFECT_NONE;
  // Runs its own message loop and returns only when the drag has ended, so the thread must have
  // initialised OLE. Copy and link are offered but not move; effect receives what the target
  // chose.
  const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  record("drag-done", std::string(result == DRAGDROP_S_DROP     ? "dropped"
                                  : result == DRAGDROP_S_CANCEL ? "cancelled"
                                                                : "failed") +
                          " effect=" + std::to_string(effect));
  // Gives up only the creator's references; a target that still holds the data object keeps it
  // alive.
  source->Release();
  data->Release();
}

}  // namespace

void play_window_scenario(ScenarioPage page) {
  const HWND window = page.window;
  // Each stage queues the next as its last act, so stages cannot overlap and the message loop can
  // run between them. The lambdas copy page because this function returns long before they run.
  page.later(50, [page, window] {
    int handler = 0;
    for (const char* event :
         {"nib://resize", "nib://move", "nib://focus", "nib://blur", "nib://close-requested",
          "nib://drag-enter", "nib://drag-over", "nib://drag-drop", "nib://theme-changed",
          "nib://drag-leave", "nib://scale-change"}) {
      // Handlers are numbered from 1 in list order, so resize is 1 and scale-change is 11.
      listen(page, event, ++handler);
    }
    record("resizing");
    // SWP_NOMOVE makes the zero position ignored, and 900 by 700 is the outer frame, not the
    // client area. The move below does the reverse with SWP_NOSIZE.
    SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    record_client("resized", window);
    record("moving");
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    record_client("moved", window);
    record("deactivating");
    // The message is sent straight to the window, so the system's own idea of the active window
    // does not change.
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    record("activating");
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    record("activated");
    // Moved to a monitor of another scale: the system suggests the frame for it.
    RECT suggested{40, 30, 940, 730};
    // Both words of wParam carry the new DPI. The suggested frame equals the one set above, 900 by
    // 700 at 40,30. The pointer to a local is valid because the send is synchronous.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    record_client("scale-changed", window);
    page.later(100, [page, window] {
      record_window_rect("window-before-fullscreen", window);
      MONITORINFO monitor{};
      // GetMonitorInfoW fails unless the size is filled in first.
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
      // The whole monitor rather than its work area, to compare with the window's rectangle in
      // fullscreen.
      record("monitor", rect_text(monitor.rcMonitor));
      // The handlers run inside this call, so the rectangle recorded next already shows what they
      // did to the window.
      page.webview->change_fullscreen(true);
      record_window_rect("window-in-fullscreen", window);
      page.webview->change_fullscreen(false);
      record_window_rect("window-after-fullscreen", window);
      page.later(100, [page, window] {
        drag_a_file_in(window, DRAGDROP_S_DROP);
        drag_a_file_in(window, DRAGDROP_S_CANCEL);
        play_theme_changes(window);
        page.later(100, [page, window] {
          // The hosted app's document (a browser's canvas beneath it), then a page of the
          // program's own again, which listens.
          page.show_top_document(true);
          // The source is switched first, so a handler that reads it during the event sees the new
          // document's.
          page.webview->load_new_document();
          page.show_top_document(false);
          page.webview->load_new_document();
          // Number 20 tells this registration from the first page's, which was 5.
          listen(page, "nib://close-requested", 20);
          record("resizing-after-commit");
          // The new page has registered only for close-requested, so this resize comes when it has
          // no resize listener of its own.
          SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          page.later(100, [page, window] {
            record("close-sent");
            // Posted, not sent, so this stage finishes before the window handles the close.
            PostMessageW(window, WM_CLOSE, 0, 0);
            // Ends the reference held for the scenario; no later stage may use the web view.
            page.webview->Release();
          });
        });
      });
    });
  });
}

}  // namespace stand_in
