// Runs one update check of the Windows program's, for test_update_check.py:
//   update_check_probe FEED_URL DATA_FOLDER PRODUCT CHANNEL VERSION user|scheduled KEY_DER...
// prints the check's log line, and for a prepared installer its path and whether another
// program can open it for writing ("held" when it cannot). Exit 0 when an installer is ready.
// QM_PROBE_WAIT_MS, when set, bounds each step of a request instead of the program's own times.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "nib/win32/system/utf16.h"
#include "nib/win32/update/update_download.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 8) {
    std::fputs(
        "usage: update_check_probe FEED_URL DATA_FOLDER PRODUCT CHANNEL VERSION "
        "user|scheduled KEY_DER...\n",
        stderr);
    return 2;
  }
  using nib::win32::to_utf8;
  nib::update::UpdateIdentity self;
  self.feed_url = to_utf8(argv[1]);
  self.product = to_utf8(argv[3]);
  self.channel = to_utf8(argv[4]);
  self.version = to_utf8(argv[5]);
  self.allow_loopback_http = true;
  for (int i = 7; i < argc; ++i) {
    std::ifstream key(argv[i], std::ios::binary);
    self.public_keys.emplace_back(std::istreambuf_iterator<char>(key),
                                  std::istreambuf_iterator<char>());
  }
  const auto start = std::wstring(argv[6]) == L"user" ? nib::update::CheckStart::user
                                                      : nib::update::CheckStart::scheduled;
  nib::win32::HttpTimeouts timeouts;
  if (const char* wait = std::getenv("QM_PROBE_WAIT_MS")) {
    const std::chrono::milliseconds step(std::atoi(wait));
    timeouts = {step, step, step, step, timeouts.whole};
  }
  const auto result = nib::win32::check_for_update(self, argv[2], start, timeouts);
  std::printf("%s\n", result.log_line.c_str());
  if (!result.ready) {
    return 1;
  }
  HANDLE writer = CreateFileW(result.ready->installer.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::printf("%s %s\n", to_utf8(result.ready->installer.wstring()).c_str(),
              writer == INVALID_HANDLE_VALUE ? "held" : "writable");
  if (writer != INVALID_HANDLE_VALUE) {
    CloseHandle(writer);
  }
  return 0;
}
