/*
 * Performs one blocking GET: it splits the address, opens session, connection and request in turn,
 * then pumps the body to the sink in pieces. Nothing is sent until the scheme has been checked,
 * and no byte reaches the sink until the status is known to be 200. Each failing step returns at
 * once, and the handles close themselves on the way out.
 */
#include "nib/win32/update/winhttp_get.h"

#include <windows.h>
// windows.h first: winhttp.h uses its types.
#include <winhttp.h>

#include <utility>
#include <vector>

#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// A WinHTTP handle, closed when it goes.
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

// Call it directly after the call that failed, because a later Windows call may replace the
// thread's error code. The caller's handles close after the text is built, so closing them cannot
// disturb the number.
HttpGetFailure failed(std::string_view what) {
  return {false, std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")"};
}

HttpGetFailure refused(std::string text) {
  return {false, std::move(text)};
}

HINTERNET open_session() {
  constexpr const wchar_t* kAgent = L"update-check";
  // The system's proxy as the user set it (automatic configuration included), where the system
  // offers it; otherwise WinHTTP's own setting.
  HINTERNET session = WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr) {
    session = WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  }
  return session;
}

}  // namespace

std::optional<HttpGetFailure> winhttp_get(
    std::string_view url, bool allow_http, std::uint64_t limit,
    const std::function<void(std::span<const std::uint8_t>)>& sink) {
  std::wstring wide = to_utf16(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  // A length of -1 with a null pointer asks for a pointer into `wide` instead of a copy. The parts
  // are not null-terminated, hence the strings built from pointer and length below.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    return refused("the address " + std::string(url) + " does not read");
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && !(allow_http && parts.nScheme == INTERNET_SCHEME_HTTP)) {
    return refused("the address " + std::string(url) + " is not https");
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  // The query comes apart from the path: for "/a?b=1" the path is "/a" and the extra part "?b=1".
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const Handle session(open_session());
  if (session.get() == nullptr) {
    return failed("WinHttpOpen");
  }
  const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (connection.get() == nullptr) {
    return failed("WinHttpConnect");
  }
  const Handle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          secure ? WINHTTP_FLAG_SECURE : 0));
  if (request.get() == nullptr) {
    return failed("WinHttpOpenRequest");
  }
  // With redirects off, a 301 or 302 comes back as the answer itself and fails the status check
  // below.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never));
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return failed("the request to " + std::string(url));
  }
  // Stays 0 when the header cannot be read, and the text then says "answered 0".
  DWORD status = 0;
  DWORD status_size = sizeof(status);
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                           WINHTTP_NO_HEADER_INDEX) ||
      status != 200) {
    return refused(std::string(url) + " answered " + std::to_string(status));
  }
  std::uint64_t received = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
      return failed("reading " + std::string(url));
    }
    if (read == 0) {
      return std::nullopt;
    }
    received += read;
    // Checked before the piece is handed on, so the sink gets at most `limit` bytes. With a limit
    // of 100000, reads of 65536 and 34464 pass and one byte more fails. Pieces delivered before a
    // failure are not taken back: the caller must discard them.
    if (received > limit) {
      return HttpGetFailure{
          true, std::string(url) + " sent more than " + std::to_string(limit) + " bytes"};
    }
    sink(std::span(buffer).first(read));
  }
}

}  // namespace nib::win32
