#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "nib/update/feed.h"

namespace nib::gtk {

// Hands the downloaded bytes to `write` as they come (which answers false to stop the
// download); what failed, or nothing.
using ImageDownload = std::function<std::optional<std::string>(
    const std::function<bool(std::span<const std::uint8_t>)>& write)>;

// Replaces the AppImage at `image` with the release's: the download is written to a new file
// beside it (".<name>.update-XXXXXX", its name taken exclusively, readable by nobody else while
// it is written), stopped once it passes the feed's size, and checked against the feed's size
// and SHA-256; then it takes the image's permissions, is flushed to the disk and renamed over
// the image, so the path names either the whole old file or the whole new one, and the folder
// is flushed too. On any failure the new file is removed and the image is left as it was.
// Returns what failed, or an empty text.
std::string replace_image(const std::filesystem::path& image, const update::FeedPayload& release,
                          const ImageDownload& download);

}  // namespace nib::gtk
