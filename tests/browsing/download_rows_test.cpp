#include "nib/browsing/download_rows.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

constexpr DownloadRowFinish kRunning = std::nullopt;

TEST(DownloadRows, OnlyTheLastFinishedRowsStayBesideThoseUnderWay) {
  struct Case {
    const char* what;
    std::vector<DownloadRowFinish> rows;
    std::vector<std::size_t> dropped;
  };
  const Case cases[] = {
      {"an empty bar", {}, {}},
      {"as many finished as kept", {1, kRunning, 2, 3}, {}},
      {"the oldest finished goes", {1, 2, 3, 4}, {0}},
      {"downloads under way stay, however many",
       {kRunning, 1, kRunning, 2, kRunning, 3, 4, kRunning},
       {1}},
      // A download started early that finishes now is the newest: it stays, later rows go.
      {"the order of finishing counts, not of starting", {9, 2, 5, 7, 3}, {1, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(download_rows_to_drop(c.rows), c.dropped) << c.what;
  }
  // A day of two hundred downloads keeps three rows.
  std::vector<DownloadRowFinish> day;
  std::vector<std::size_t> all_but_last;
  for (std::uint64_t n = 0; n < 200; ++n) {
    day.emplace_back(n);
    if (n < 197) {
      all_but_last.push_back(n);
    }
  }
  EXPECT_EQ(download_rows_to_drop(day), all_but_last);
  EXPECT_EQ(download_rows_to_drop({1, 2}, 1), std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace nib
