#pragma once

#include <windows.h>
// ole2.h needs windows.h first.
#include <ole2.h>

#include <string>

#include "nib/shell/platform_host.h"
#include "nib/win32/webview2/com_object.h"

namespace nib::win32 {

// The window's OLE drop target: files dragged in from another program are taken by the host
// and reported as drag events (paths in UTF-8, positions in the client area's device pixels);
// anything else is refused. The engine takes no outside drops itself, so a dropped file is
// never opened as a page.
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

// On one of the engine's child windows: reports file drags to the host as FileDropTarget does,
// and hands every call on to the engine's own drop target, so the page gets the drag as well.
// A file drag is accepted (copied) even where the page does not take it, so the host hears of
// the drop; the engine then opens nothing in the app's place (nib/browsing/file_drop.h).
class ForwardingDropTarget final : public ComObject<IDropTarget, IID_IDropTarget> {
 public:
  ForwardingDropTarget(PlatformHost& host, std::string window_label, HWND window,
                       IDropTarget* engine);
  ForwardingDropTarget(const ForwardingDropTarget&) = delete;
  ForwardingDropTarget& operator=(const ForwardingDropTarget&) = delete;

  IDropTarget* engine() const { return engine_; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override;

 private:
  ~ForwardingDropTarget() override;

  FileDropTarget* host_;  // reports to the host; its answers are only used with the engine's
  IDropTarget* engine_;
};
#pragma GCC diagnostic pop

}  // namespace nib::win32
