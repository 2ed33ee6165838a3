#include "nib/win32/update/update_download.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "nib/update/state_file.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/update/bcrypt_crypto.h"
#include "nib/win32/update/winhttp_get.h"

namespace nib::win32 {
namespace {

constexpr std::uint64_t kMaxFeedSize = 64 * 1024;
constexpr std::string_view kStateFileName = "update-state";

update::UpdateState read_state(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (auto state = update::parse_update_state(text)) {
    return *state;
  }
  // A new install (or a broken file): a new install number for the roll-out.
  std::random_device random;
  // The number falls from 0 to 99; a random 1234 gives 34. check_for_update writes it back even
  // when the feed cannot be read, so later checks keep the same number.
  return {0, static_cast<int>(random() % 100)};
}

void write_state(const std::filesystem::path& path, const update::UpdateState& state) {
  const std::filesystem::path partial = path.wstring() + L".part";
  {
    // The inner block closes the stream, so the text is flushed and the file is free to be renamed
    // by MoveFileExW.
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << update::serialize_update_state(state);
  }
  MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::int64_t seconds_since_1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes the download to `partial` (shared with nobody while it is written), stopping once it
// passes the feed's size. What failed, or nothing.
std::optional<std::string> download(const update::UpdateIdentity& self,
                                    const update::FeedPayload& release,
                                    const std::filesystem::path& partial,
                                    const HttpTimeouts& timeouts) {
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return "update: cannot write " + to_utf8(partial.wstring());
  }
  bool written = true;
  const auto failure = winhttp_get(
      release.url, self, release.size, timeouts, [&](std::span<const std::uint8_t> bytes) {
        DWORD wrote = 0;
        written =
            written &&
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
            wrote == bytes.size();
      });
  CloseHandle(file);
  if (failure) {
    return failure->over_limit
               ? std::string(update::download_verdict_text(update::DownloadVerdict::too_large))
               : "update: " + failure->text;
  }
  if (!written) {
    return "update: cannot write " + to_utf8(partial.wstring());
  }
  return std::nullopt;
}

// The size and SHA-256 of what `held` reads, from its start.
std::pair<std::uint64_t, update::Sha256Digest> size_and_digest(HANDLE held) {
  BcryptSha256 hash;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  DWORD read = 0;
  // A successful read of 0 bytes is the end of the file. A 150000-byte installer is read as 65536,
  // 65536 and 18928; a failed read also ends the loop, with the size so far.
  while (ReadFile(held, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) &&
         read > 0) {
    hash.add(std::span(buffer).first(read));
    size += read;
  }
  return {size, hash.finish()};
}

}  // namespace

std::wstring update_file_name(const std::string& version, std::string_view package_kind) {
  return L"update-" + to_utf16(version) + (package_kind == "msi" ? L".msi" : L".exe");
}

UpdateCheckResult check_for_update(const update::UpdateIdentity& self,
                                   const std::filesystem::path& data_folder,
                                   update::CheckStart start, const HttpTimeouts& timeouts) {
  const auto state_path = data_folder / std::string(kStateFileName);
  update::UpdateState state = read_state(state_path);
  std::string feed;
  if (const auto failure = winhttp_get(self.feed_url, self, kMaxFeedSize, timeouts,
                                       [&feed](std::span<const std::uint8_t> bytes) {
                                         feed.append(bytes.begin(), bytes.end());
                                       })) {
    write_state(state_path, state);  // keeps the install number
    return {"update: " + failure->text, std::nullopt};
  }
  const BcryptCrypto crypto;
  const update::FeedCheck check =
      update::check_feed(feed, self, state, seconds_since_1970(), start, crypto);
  if (check.serial_to_keep > state.highest_serial) {
    state.highest_serial = check.serial_to_keep;
  }
  write_state(state_path, state);
  if (check.verdict != update::FeedVerdict::offered) {
    return {std::string(update::feed_verdict_text(check.verdict)), std::nullopt};
  }

  const auto installer = data_folder / update_file_name(check.release.version, self.package_kind);
  const std::filesystem::path partial = installer.wstring() + L".part";
  if (auto failure = download(self, check.release, partial, timeouts)) {
    DeleteFileW(partial.c_str());
    return {*failure, std::nullopt};
  }
  if (!MoveFileExW(partial.c_str(), installer.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(partial.c_str());
    return {"update: cannot keep " + to_utf8(installer.wstring()), std::nullopt};
  }
  // Held before it is verified, so the bytes checked are the bytes that run: others may read it
  // (the installer runs from it), nobody may change or remove it.
  HANDLE held = CreateFileW(installer.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    DeleteFileW(installer.c_str());
    return {"update: cannot hold " + to_utf8(installer.wstring()), std::nullopt};
  }
  const auto [size, digest] = size_and_digest(held);
  const auto verdict = update::check_download(check.release, size, digest);
  if (verdict != update::DownloadVerdict::verified) {
    CloseHandle(held);
    DeleteFileW(installer.c_str());
    return {std::string(update::download_verdict_text(verdict)), std::nullopt};
  }
  return {"update: " + self.product + " " + check.release.version + " is ready",
          PreparedUpdate{check.release.version, installer, held}};
}

}  // namespace nib::win32
