#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nib {

// A row of a web view's download bar: a download under way (no number), or a finished one (saved
// or failed) with the number of its finish, counted up across the bar.
using DownloadRowFinish = std::optional<std::uint64_t>;

// The finished rows a bar keeps.
inline constexpr std::size_t kFinishedDownloadRowsKept = 3;

// The rows (positions in `rows`, which is in the bar's order) that leave the bar: every finished
// row but the `kept` that finished last. Downloads under way always stay. Without this a long
// day's downloads fill the window below the page and each one stays in memory.
std::vector<std::size_t> download_rows_to_drop(const std::vector<DownloadRowFinish>& rows,
                                               std::size_t kept = kFinishedDownloadRowsKept);

}  // namespace nib
