#include "nib/win32/update/winhttp_get.h"

#include <windows.h>
// windows.h first: winhttp.h uses its types.
#include <winhttp.h>

#include <utility>
#include <variant>
#include <vector>

#include "nib/update/update_redirect.h"
#include "nib/win32/system/utf16.h"

namespace nib::win32 {
namespace {

// A WinHTTP handle, closed when it goes.
class Handle {
 public:
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) {
      WinHttpCloseHandle(handle_);
    }
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

HttpGetFailure failed(std::string_view what) {
  const DWORD error = GetLastError();
  // WinHTTP's own code, or the socket's where WinHTTP passes that on (Wine does).
  if (error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT) {
    return {false, std::string(what) + " timed out"};
  }
  return {false, std::string(what) + " failed (error " + std::to_string(error) + ")"};
}

HttpGetFailure refused(std::string text) {
  return {false, std::move(text)};
}

int milliseconds(std::chrono::milliseconds time) {
  return static_cast<int>(time.count());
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

// One request's answer: its handles, its status, and the address a redirect names.
struct Answer {
  Handle connection;
  Handle request;
  DWORD status = 0;
  std::string location;
};

bool is_redirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string location_of(HINTERNET request) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
    return {};
  }
  std::wstring location(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                           location.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  location.resize(size / sizeof(wchar_t));
  return to_utf8(location);
}

// Sends a GET for `url` and waits for its headers.
std::variant<Answer, HttpGetFailure> ask(HINTERNET session, const std::string& url, bool allow_http,
                                         const HttpTimeouts& timeouts) {
  std::wstring wide = to_utf16(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    return refused("the address " + url + " does not read");
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && !(allow_http && parts.nScheme == INTERNET_SCHEME_HTTP)) {
    return refused("the address " + url + " is not https");
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  Answer answer;
  answer.connection = Handle(WinHttpConnect(session, host.c_str(), parts.nPort, 0));
  if (answer.connection.get() == nullptr) {
    return failed("WinHttpConnect");
  }
  answer.request = Handle(WinHttpOpenRequest(answer.connection.get(), L"GET", path.c_str(), nullptr,
                                             WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                             secure ? WINHTTP_FLAG_SECURE : 0));
  if (answer.request.get() == nullptr) {
    return failed("WinHttpOpenRequest");
  }
  // Redirects are the caller's: each target must pass the checks the first address passed.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(answer.request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never));
  // The wait for the whole of the headers, which WinHttpSetTimeouts does not bound.
  DWORD headers = static_cast<DWORD>(milliseconds(timeouts.receive));
  WinHttpSetOption(answer.request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headers,
                   sizeof(headers));
  if (!WinHttpSendRequest(answer.request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                          WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(answer.request.get(), nullptr)) {
    return failed("the request to " + url);
  }
  DWORD status_size = sizeof(answer.status);
  if (!WinHttpQueryHeaders(
          answer.request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
          WINHTTP_HEADER_NAME_BY_INDEX, &answer.status, &status_size, WINHTTP_NO_HEADER_INDEX)) {
    return failed("reading the answer of " + url);
  }
  if (is_redirect(answer.status)) {
    answer.location = location_of(answer.request.get());
  }
  return answer;
}

}  // namespace

std::optional<HttpGetFailure> winhttp_get(
    std::string_view url, const update::UpdateIdentity& self, std::uint64_t limit,
    const HttpTimeouts& timeouts, const std::function<void(std::span<const std::uint8_t>)>& sink) {
  const Handle session(open_session());
  if (session.get() == nullptr) {
    return failed("WinHttpOpen");
  }
  WinHttpSetTimeouts(session.get(), milliseconds(timeouts.resolve), milliseconds(timeouts.connect),
                     milliseconds(timeouts.send), milliseconds(timeouts.receive));
  const auto deadline = std::chrono::steady_clock::now() + timeouts.whole;

  std::string address(url);
  std::optional<Answer> answer;
  for (int followed = 0;; ++followed) {
    auto asked = ask(session.get(), address, self.allow_loopback_http, timeouts);
    if (auto* failure = std::get_if<HttpGetFailure>(&asked)) {
      return std::move(*failure);
    }
    auto& got = std::get<Answer>(asked);
    if (!is_redirect(got.status)) {
      if (got.status != 200) {
        return refused(address + " answered " + std::to_string(got.status));
      }
      answer = std::move(got);
      break;
    }
    const update::RedirectStep next = update::next_redirect(address, got.location, followed, self);
    if (next.verdict != update::RedirectVerdict::follow) {
      return refused(address + " " + std::string(update::redirect_verdict_text(next.verdict)) +
                     (got.location.empty() ? "" : ": " + got.location));
    }
    address = next.url;
  }

  std::uint64_t received = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(answer->request.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                         &read)) {
      return failed("reading " + address);
    }
    if (read == 0) {
      return std::nullopt;
    }
    received += read;
    if (received > limit) {
      return HttpGetFailure{true, address + " sent more than " + std::to_string(limit) + " bytes"};
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return refused("reading " + address + " took too long");
    }
    sink(std::span(buffer).first(read));
  }
}

}  // namespace nib::win32
