#include "nib/win32/webview2/engine_reports.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace nib::win32 {
namespace {

TEST(LoadFailure, WindowsEngineStatusesByKind) {
  const std::pair<int, std::optional<PageFailure>> cases[] = {
      {0, PageFailure::no_connection},             // unknown
      {1, PageFailure::secure_connection_failed},  // certificate name
      {2, PageFailure::secure_connection_failed},  // expired
      {5, PageFailure::secure_connection_failed},  // invalid
      {6, PageFailure::no_connection},             // server unreachable
      {7, PageFailure::no_connection},             // timeout
      {9, std::nullopt},                           // aborted: a download, a handled new window
      {12, PageFailure::no_connection},            // cannot connect
      {13, PageFailure::site_not_found},           // host name not resolved
      {14, std::nullopt},                          // cancelled
      {17, std::nullopt},                          // credentials required
      {18, std::nullopt},                          // proxy credentials required
  };
  for (const auto& [status, expected] : cases) {
    EXPECT_EQ(classify_webview2_failure(status), expected) << status;
  }
  // An answer arrived (a 404 or 500 page of the server's own): no error page of ours.
  EXPECT_EQ(classify_webview2_failure(0, 404), std::nullopt);
  EXPECT_EQ(classify_webview2_failure(12, 500), std::nullopt);
}

TEST(PageRecovery, WindowsProcessKindsByWhatTheyCallFor) {
  const std::pair<int, ProcessEnd> cases[] = {
      {0, ProcessEnd::browser_process_ended},      // browser process exited
      {1, ProcessEnd::page_process_ended},         // render process exited
      {2, ProcessEnd::page_process_unresponsive},  // render process unresponsive
      {3, ProcessEnd::helper_process_ended},       // a frame's render process
      {4, ProcessEnd::helper_process_ended},       // utility
      {5, ProcessEnd::helper_process_ended},       // sandbox helper
      {6, ProcessEnd::helper_process_ended},       // GPU
      {7, ProcessEnd::helper_process_ended},       // plugin
      {8, ProcessEnd::helper_process_ended},       // plugin broker
      {9, ProcessEnd::helper_process_ended},       // unknown
      {10, ProcessEnd::helper_process_ended},      // a kind added later
  };
  for (const auto& [kind, expected] : cases) {
    EXPECT_EQ(webview2_process_end(kind, 0), expected) << kind;
  }
  EXPECT_EQ(webview2_process_end(1, 5), ProcessEnd::page_process_out_of_memory);
}

}  // namespace
}  // namespace nib::win32
