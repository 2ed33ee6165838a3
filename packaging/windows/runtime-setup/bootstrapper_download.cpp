/*
 * Streams the body of one HTTP GET into a file the caller has opened, using synchronous WinHTTP
 * calls. The address is split and its scheme checked before anything is opened; session,
 * connection and request then follow, each made from the one before. The body is copied in chunks
 * under a size limit. On failure the file may already hold part of the body, and discarding it is
 * left to the caller.
 */
#include "packaging/windows/runtime-setup/bootstrapper_download.h"

// windows.h (through the header) first: winhttp.h uses its types.
#include <winhttp.h>

#include <cstdint>
#include <vector>

namespace quillmere::runtime_setup {
namespace {

// The bootstrapper is a couple of megabytes; anything far larger is not it.
constexpr std::uint64_t kLargest = 64ull * 1024 * 1024;

// Owns one WinHTTP handle, or null when opening failed. Copying is deleted because two owners
// would close the same handle twice. Locals are destroyed in reverse order, so the request closes
// before the connection and the connection before the session.
class Handle {
 public:
  explicit Handle(HINTERNET handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) {
      WinHttpCloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// Reads GetLastError, so call it straight after the call that failed, before another one changes
// the value.
std::wstring failed(const wchar_t* what) {
  return std::wstring(what) + L" failed (error " + std::to_wstring(GetLastError()) + L")";
}

}  // namespace

std::wstring download_into(const std::wstring& address, bool allow_http, HANDLE file) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer makes WinHttpCrackUrl point into `address` instead of
  // copying. The parts are therefore not terminated one by one and must be read with their
  // lengths.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) {
    return L"the address " + address + L" does not read";
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && !(allow_http && parts.nScheme == INTERNET_SCHEME_HTTP)) {
    return L"the address " + address + L" is not https";
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  // The query is split off as extra info and has to be put back: "/p/?a=1" arrives as "/p/" and
  // "?a=1".
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const Handle session(WinHttpOpen(L"runtime-setup", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  // Windows before 8.1 does not know the automatic proxy type, so a failed first open is tried
  // again with the older default one.
  const Handle fallback(session.get() != nullptr
                            ? nullptr
                            : WinHttpOpen(L"runtime-setup", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  HINTERNET opened = session.get() != nullptr ? session.get() : fallback.get();
  if (opened == nullptr) {
    return failed(L"WinHttpOpen");
  }
  const Handle connection(WinHttpConnect(opened, host.c_str(), parts.nPort, 0));
  if (connection.get() == nullptr) {
    return L"connecting to " + host + L" failed (error " + std::to_wstring(GetLastError()) + L")";
  }
  const Handle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          secure ? WINHTTP_FLAG_SECURE : 0));
  if (request.get() == nullptr) {
    return failed(L"WinHttpOpenRequest");
  }
  // Set before sending, because WinHTTP follows redirects by itself while it sends and receives.
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return L"no answer from " + host + L" (error " + std::to_wstring(GetLastError()) + L")";
  }
  DWORD status = 0;
  DWORD status_size = sizeof status;
  // The number flag yields a DWORD instead of text. If the query itself fails, `status` is still 0
  // and the message says so.
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                           WINHTTP_NO_HEADER_INDEX) ||
      status != 200) {
    return host + L" answered " + std::to_wstring(status);
  }
  std::uint64_t received = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
      return failed(L"reading the download");
    }
    // A successful read of zero bytes marks the end of the body.
    if (read == 0) {
      return {};
    }
    // Counted before writing, so the chunk that crosses the limit is not written: 67108864 bytes
    // pass, one more fails.
    received += read;
    if (received > kLargest) {
      return L"the download is larger than any bootstrapper";
    }
    DWORD written = 0;
    if (!WriteFile(file, buffer.data(), read, &written, nullptr) || written != read) {
      return failed(L"writing the download");
    }
  }
}

}  // namespace quillmere::runtime_setup
