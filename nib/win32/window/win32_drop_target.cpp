/*
 * Takes files dragged over a window and reports the drag to the host as entered, over, left and
 * dropped events. DragEnter() looks for paths in the data object and keeps the answer in
 * carries_files_, because DragOver() and DragLeave() are given no data object to look into. Drop()
 * reads the paths afresh and ends the drag. The effect written back tells the drag's source
 * whether a copy would be accepted.
 */
#include "nib/win32/window/win32_drop_target.h"

// shellapi.h (DragQueryFileW) needs windows.h first.
#include <shellapi.h>

#include <utility>
#include <vector>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// The paths of the files the data carries; none when it carries no files.
std::vector<std::string> file_paths(IDataObject* data) {
  std::vector<std::string> paths;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
    return paths;
  }
  if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // With no buffer the call returns the length without the terminating null, hence the + 1.
      // The second call returns the characters copied, again without the null: a path of 8
      // characters gets a buffer of 9 and is cut back to 8. A failed query leaves an empty path,
      // which is skipped.
      std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
      path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
      if (!path.empty()) {
        paths.push_back(to_utf8(path));
      }
    }
    GlobalUnlock(medium.hGlobal);
  }
  // Needed once GetData() has succeeded, even if the lock failed.
  ReleaseStgMedium(&medium);
  return paths;
}

}  // namespace

FileDropTarget::FileDropTarget(PlatformHost& host, std::string window_label, HWND window)
    : host_(host), window_label_(std::move(window_label)), window_(window) {}

PhysicalPosition FileDropTarget::client_position(POINTL point) const {
  POINT client{point.x, point.y};
  ScreenToClient(window_, &client);
  return {client.x, client.y};
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragEnter(IDataObject* data, DWORD /*keys*/, POINTL point,
                                                    DWORD* effect) {
  std::vector<std::string> paths = file_paths(data);
  // Must be set before the paths are moved into the event.
  carries_files_ = !paths.empty();
  if (carries_files_) {
    host_.window_event(window_label_,
                       window_events::DragEntered{std::move(paths), client_position(point)});
  }
  *effect = carries_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragOver(DWORD /*keys*/, POINTL point, DWORD* effect) {
  if (carries_files_) {
    host_.window_event(window_label_, window_events::DragOver{client_position(point)});
  }
  *effect = carries_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragLeave() {
  // Clears the flag and reports a leave only for a drag whose entry was reported.
  if (std::exchange(carries_files_, false)) {
    host_.window_event(window_label_, window_events::DragLeft{});
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::Drop(IDataObject* data, DWORD /*keys*/, POINTL point,
                                               DWORD* effect) {
  std::vector<std::string> paths = file_paths(data);
  carries_files_ = false;
  if (paths.empty()) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  host_.window_event(window_label_,
                     window_events::DragDropped{std::move(paths), client_position(point)});
  *effect = DROPEFFECT_COPY;
  return S_OK;
}

}  // namespace nib::win32
