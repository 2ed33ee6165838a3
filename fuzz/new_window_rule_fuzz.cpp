// libFuzzer target: the new-window and top-navigation rules, built with each platform's own
// hosts. Whatever the request, no form of the program's own hosts is ever opened in a window or
// handed to the system, the system gets only addresses of its schemes, and the channel never
// becomes a document.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/shell/new_window_policy.h"
#include "nib/shell/top_navigation.h"

namespace {

constexpr nib::OwnOrigins kWindows{"http://nib.localhost", "http://nib-ipc.localhost/"};
constexpr nib::OwnOrigins kLinux{"nib://localhost", "nib-ipc://localhost/"};
constexpr std::string_view kApp = "https://app.example";

}  // namespace

// Input: one byte of request facts, then the requested address, a line break, and the address
// of the page that asked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t facts = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t line = rest.find('\n');
  nib::NewWindowRequest request;
  request.url = std::string(rest.substr(0, line));
  request.opener_url = line == std::string_view::npos ? "" : std::string(rest.substr(line + 1));
  request.trigger = static_cast<nib::NewWindowTrigger>(facts % 3U);
  request.user_gesture = (facts & 0x04U) != 0;
  request.no_opener = (facts & 0x08U) != 0;
  request.features_given = (facts & 0x10U) != 0;
  request.opener_depth = (facts >> 5U) % 4U;

  for (const nib::OwnOrigins& own : {kWindows, kLinux}) {
    const nib::NewWindowAction action = nib::decide_new_window(request, kApp, 0, own);
    const nib::OwnHost owner = nib::address_owner(request.url, own).host;
    if (owner != nib::OwnHost::none) {
      fuzz::require(action == nib::NewWindowAction::nothing,
                    "an own host opened in a window or handed to the system");
    }
    if (action == nib::NewWindowAction::system_handler) {
      fuzz::require(nib::hand_new_window_to_system(request.url),
                    "the system handed an address of another scheme");
    }

    const nib::TopNavigationRequest navigation{request.url, request.opener_url, request.no_opener,
                                               request.user_gesture};
    const nib::TopNavigation decided = nib::decide_top_navigation(navigation, own);
    if (owner == nib::OwnHost::channel) {
      fuzz::require(decided == nib::TopNavigation::refuse, "the channel became a document");
    }
    if (decided == nib::TopNavigation::system_handler) {
      fuzz::require(owner == nib::OwnHost::none && nib::hand_new_window_to_system(request.url) &&
                        !nib::is_document_scheme(request.url) && request.user_gesture,
                    "a navigation handed to the system that is no click on a mail or phone link");
    }
  }
  return 0;
}
