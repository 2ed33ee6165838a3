// A stand-in for Microsoft's WebView2Loader.dll, for tests under Wine only (never shipped). It
// exports the loader's functions with the same signatures, so the program cannot tell it from
// the real loader. The runtime version it reports comes from QM_STAND_IN_RUNTIME_VERSION
// ("120.0.2210.91" when unset; "none" reports that no runtime is installed).

#include <windows.h>
// objbase.h needs windows.h first.
#include <objbase.h>

#include <cstring>
#include <string>

namespace {

std::wstring reported_version() {
  wchar_t value[128] = {};
  const DWORD length = GetEnvironmentVariableW(L"QM_STAND_IN_RUNTIME_VERSION", value, 128);
  if (length == 0 || length >= 128) return L"120.0.2210.91";
  return value;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR /*browser_folder*/, LPWSTR* version) {
  *version = nullptr;
  const std::wstring text = reported_version();
  if (text == L"none") {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *version = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*version == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*version, text.c_str(), bytes);
  return S_OK;
}
