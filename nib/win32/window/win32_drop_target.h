#pragma once

#include <windows.h>
// ole2.h needs windows.h first.
#include <ole2.h>

#include <string>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/com_object.h"

namespace nib::win32 {

// The window's own OLE drop target: files dragged in from another program over a part of the
// window that the engine's page does not cover are taken by the host and reported as drag
// events (paths in UTF-8, positions in the client area's device pixels); anything else is
// refused. The page's windows belong to the engine's own process and carry its drop target,
// which the program leaves alone: a file dragged over the page reaches the page's own drag and
// drop events, and one the page does not take is kept from opening as the top document
// (nib/browsing/file_drop.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class FileDropTarget final : public ComObject<IDropTarget, IID_IDropTarget> {
 public:
  FileDropTarget(PlatformHost& host, std::string window_label, HWND window);
  FileDropTarget(const FileDropTarget&) = delete;
  FileDropTarget& operator=(const FileDropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override;

 private:
  ~FileDropTarget() override = default;
  PhysicalPosition client_position(POINTL point) const;

  PlatformHost& host_;
  std::string window_label_;
  HWND window_;
  bool carries_files_ = false;
};

#pragma GCC diagnostic pop

}  // namespace nib::win32
