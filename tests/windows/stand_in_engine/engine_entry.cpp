// The engine DLL's own entry, which the program calls where no loader DLL ships beside it: the
// stand-in DLL copied into a runtime folder as the engine plays the same engine from here.

#include <windows.h>

#include "tests/windows/stand_in_engine/com_base.h"
#include "tests/windows/stand_in_engine/recorder.h"

using namespace stand_in;

extern "C" HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_type, PCWSTR user_data_folder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  record("engine-entry", std::string("check_running_instance=") +
                             (check_running_instance ? "1" : "0") +
                             " runtime_type=" + std::to_string(runtime_type));
  ICoreWebView2EnvironmentOptions* typed = nullptr;
  if (options != nullptr && FAILED(options->QueryInterface(ICoreWebView2EnvironmentOptions::iid,
                                                           reinterpret_cast<void**>(&typed)))) {
    typed = nullptr;
  }
  const HRESULT result =
      CreateCoreWebView2EnvironmentWithOptions(nullptr, user_data_folder, typed, handler);
  if (typed != nullptr) typed->Release();
  return result;
}
