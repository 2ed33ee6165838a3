/*
 * Downloads a release into a temporary file and renames it over the image once the bytes check
 * out. replace_image() owns the file and its removal, fill() streams, counts and hashes the bytes,
 * and write_all() gets each block onto the disk file. Every step after the download runs only
 * while `failure` is empty, so the first failure is the one returned.
 */
#include "nib/gtk/update/image_replacement.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "nib/update/feed_check.h"

namespace nib::gtk {
namespace {

// Reads errno, so call it right after the call that failed.
std::string failed(std::string_view what) {
  return "update: cannot " + std::string(what) + ": " + std::strerror(errno);
}

// write() may take only part of a block: if 60 of 100 bytes go out, the loop goes on with the
// other 40. An interrupted call is repeated.
bool write_all(int file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(file, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(wrote));
  }
  return true;
}

// Writes the download into `file`, hashing it as it goes; what failed, or an empty text.
std::string fill(int file, const update::FeedPayload& release, const ImageDownload& download) {
  GChecksum* hash = g_checksum_new(G_CHECKSUM_SHA256);
  std::uint64_t received = 0;
  bool over = false;
  bool written = true;
  const auto failure = download([&](std::span<const std::uint8_t> bytes) {
    received += bytes.size();
    // Counted before writing, so the excess never reaches the file: with a size of 1000 and 900
    // received, a block of 200 stops the download.
    if (received > release.size) {
      over = true;
      return false;
    }
    g_checksum_update(hash, bytes.data(), static_cast<gssize>(bytes.size()));
    written = write_all(file, bytes);
    return written;
  });
  update::Sha256Digest digest{};
  gsize length = digest.size();
  g_checksum_get_digest(hash, digest.data(), &length);
  g_checksum_free(hash);
  // These two come before `failure`, because stopping the download makes it report a failure of
  // its own that would hide the cause.
  if (over) {
    return std::string(update::download_verdict_text(update::DownloadVerdict::too_large));
  }
  if (!written) {
    return failed("write the new image");
  }
  if (failure) {
    return *failure;
  }
  const auto verdict = update::check_download(release, received, digest);
  if (verdict != update::DownloadVerdict::verified) {
    return std::string(update::download_verdict_text(verdict));
  }
  return {};
}

}  // namespace

std::string replace_image(const std::filesystem::path& image, const update::FeedPayload& release,
                          const ImageDownload& download) {
  struct stat status {};
  if (stat(image.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return failed("read the image " + image.string());
  }
  // The same folder means the same file system, without which rename() cannot replace the image.
  const std::filesystem::path folder = image.parent_path();
  const std::string name = (folder / ("." + image.filename().string() + ".update-XXXXXX")).string();
  // mkostemp() writes the chosen name over the X's, so it needs a buffer it may change.
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int file = mkostemp(pattern.data(), O_CLOEXEC);  // mode 0600, a name of its own
  if (file < 0) {
    return failed("make a new file beside the image");
  }
  const std::string temporary(pattern.data());
  std::string failure = fill(file, release, download);
  // The mask drops the file type and keeps the permissions: 0100755 becomes 0755. Left at 0600,
  // the new image could not be run.
  if (failure.empty() && fchmod(file, status.st_mode & 07777) != 0) {
    failure = failed("give the new image its permissions");
  }
  // Flushed before the rename, so that after a crash the image's name does not lead to data that
  // never reached the disk.
  if (failure.empty() && fsync(file) != 0) {
    failure = failed("flush the new image");
  }
  close(file);
  if (failure.empty() && rename(temporary.c_str(), image.c_str()) != 0) {
    failure = failed("put the new image in place");
  }
  if (!failure.empty()) {
    unlink(temporary.c_str());
    return failure;
  }
  // The rename itself reaches the disk with the folder.
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported, as the image has already been replaced.
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return {};
}

}  // namespace nib::gtk
