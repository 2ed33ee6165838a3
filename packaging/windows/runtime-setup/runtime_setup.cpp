// runtime-setup.exe: run by both Windows installers. When the WebView2 runtime is not installed,
// it downloads Microsoft's Evergreen bootstrapper, checks its Authenticode signature and that
// Microsoft signed it, and runs it silently. It prints one line saying what happened; a failure
// also says what the user can do, and with --show it shows that line in a message box. With
// --report it only says whether the runtime is missing, fetching nothing: the .msi installs the
// runtime from its deferred part (as the system per machine, where nothing can be shown) and then
// reports with --report --show unless the install is silent; the NSIS installer shows the line
// itself. Exit status 0 when the runtime is there at the end, 1 when it is not: the installers
// go on either way, and the program's own dialog covers a missing runtime at start.
// With --shortcut-app-id <id> <shortcut> it does only that: it gives the Start-menu shortcut that
// an installer has just made the AppUserModelID the program gives its process (neither NSIS nor
// wixl can set a shortcut's properties), status 0 when done, 1 with a line saying what failed.

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

#include "packaging/windows/runtime-setup/bootstrapper_download.h"
#include "packaging/windows/runtime-setup/bootstrapper_source.h"
#include "packaging/windows/runtime-setup/runtime_installed.h"
#include "packaging/windows/runtime-setup/shortcut_app_id.h"
#include "packaging/windows/runtime-setup/signature_check.h"

namespace {

using namespace quillmere::runtime_setup;

constexpr const wchar_t* kInstalledText = L"The WebView2 Runtime is installed.";
constexpr const wchar_t* kNowInstalledText = L"Installed the WebView2 Runtime.";
constexpr const wchar_t* kFailureStart = L"The WebView2 Runtime was not installed: ";
constexpr const wchar_t* kStillMissing = L"it is still missing after the installation";
constexpr const wchar_t* kFailureAdvice =
    L". Install it from https://developer.microsoft.com/microsoft-edge/webview2/ and start the "
    L"program again.";
constexpr const wchar_t* kTitle = L"WebView2 Runtime";
constexpr const wchar_t* kBootstrapperName = L"MicrosoftEdgeWebview2Setup.exe";
constexpr const wchar_t* kBootstrapperArguments = L" /silent /install";
// The bootstrapper downloads the whole runtime; a slow line takes a while.
constexpr DWORD kLongestInstall = 30 * 60 * 1000;

void print_line(const std::wstring& line) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    return;
  }
  const std::wstring text = line + L"\r\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  DWORD written = 0;
  WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// A folder of this run's own in the temporary folder, removed with what it holds.
class WorkFolder {
 public:
  WorkFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
      return;
    }
    std::wstring path = std::wstring(temp) + L"runtime-setup-" +
                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount64());
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      path_ = path + L"\\";
    }
  }
  ~WorkFolder() {
    if (!path_.empty()) {
      DeleteFileW((path_ + kBootstrapperName).c_str());
      RemoveDirectoryW(path_.c_str());
    }
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) {
      CloseHandle(handle_);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::wstring error_text(const wchar_t* what) {
  return std::wstring(what) + L" (error " + std::to_wstring(GetLastError()) + L")";
}

// Downloads, checks and runs the bootstrapper: empty when it ran and succeeded, else why not.
std::wstring install_runtime() {
  const BootstrapperSource source = bootstrapper_source();
  const WorkFolder folder;
  if (folder.path().empty()) {
    return error_text(L"no temporary folder for its installer");
  }
  const std::wstring path = folder.path() + kBootstrapperName;
  {
    const FileHandle download(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!download.valid()) {
      return error_text(L"its installer cannot be saved");
    }
    if (std::wstring failure = download_into(source.address, source.test_address, download.get());
        !failure.empty()) {
      return L"downloading its installer from " + source.address + L" failed: " + failure;
    }
  }
  // Held open without write or delete sharing from the check until the installer has run, so
  // the file that runs is the file that was checked.
  const FileHandle checked(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!checked.valid()) {
    return error_text(L"its downloaded installer cannot be opened");
  }
  if (std::wstring refusal = signature_refusal(checked.get(), path, source.signer);
      !refusal.empty()) {
    return L"its downloaded installer was refused and not run: " + refusal;
  }
  std::wstring command_line = L"\"" + path + L"\"" + kBootstrapperArguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return error_text(L"its installer cannot be started");
  }
  CloseHandle(process.hThread);
  const DWORD waited = WaitForSingleObject(process.hProcess, kLongestInstall);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (waited != WAIT_OBJECT_0) {
    return L"its installer did not finish within 30 minutes";
  }
  if (status != 0) {
    wchar_t code[16] = {};
    wsprintfW(code, L"0x%08lX", status);
    return std::wstring(L"its installer ended with error ") + code;
  }
  return {};
}

// --shortcut-app-id <id> <shortcut>; nothing when the command line is not that mode.
int run_shortcut_app_id_mode() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) {
    return -1;
  }
  int status = -1;
  if (count == 4 && std::wstring(arguments[1]) == L"--shortcut-app-id") {
    const std::wstring failure = set_shortcut_app_id(arguments[3], arguments[2]);
    print_line(failure.empty() ? std::wstring(L"The shortcut's AppUserModelID is ") + arguments[2]
                               : L"The shortcut's AppUserModelID was not set: " + failure);
    status = failure.empty() ? 0 : 1;
  }
  LocalFree(arguments);
  return status;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR command_line,
                    int /*show*/) {
  if (const int status = run_shortcut_app_id_mode(); status >= 0) {
    return status;
  }
  const std::wstring arguments(command_line);
  const bool show = arguments.find(L"--show") != std::wstring::npos;
  const bool report_only = arguments.find(L"--report") != std::wstring::npos;
  if (webview2_runtime_installed()) {
    print_line(kInstalledText);
    return 0;
  }
  const std::wstring failure = report_only ? kStillMissing : install_runtime();
  if (failure.empty()) {
    print_line(kNowInstalledText);
    return 0;
  }
  const std::wstring line = kFailureStart + failure + kFailureAdvice;
  print_line(line);
  if (show) {
    MessageBoxW(nullptr, line.c_str(), kTitle, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
  }
  return 1;
}
