/*
 * Sorts the positions of the finished rows by finish number, newest first, and returns those past
 * the kept ones.
 */
#include "nib/browsing/download_rows.h"

#include <algorithm>

namespace nib {

std::vector<std::size_t> download_rows_to_drop(const std::vector<DownloadRowFinish>& rows,
                                               std::size_t kept) {
  std::vector<std::size_t> finished;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]) {
      finished.push_back(i);
    }
  }
  if (finished.size() <= kept) {
    return {};
  }
  // Latest finish first; what lies past the kept ones goes.
  std::sort(finished.begin(), finished.end(),
            [&rows](std::size_t a, std::size_t b) { return *rows[a] > *rows[b]; });
  std::vector<std::size_t> dropped(finished.begin() + static_cast<std::ptrdiff_t>(kept),
                                   finished.end());
  // Back to bar order: finishes {5, none, 2, 9} with `kept` 1 leave 0, 2 here after the newest, 3.
  std::sort(dropped.begin(), dropped.end());
  return dropped;
}

}  // namespace nib
