#include "nib/update/program_replacement.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "nib/desktop/deep_link.h"
#include "nib/text/catalogue.h"

namespace nib::update {

bool offer_restart(const FileIdentity& running, const std::optional<FileIdentity>& on_disk,
                   bool on_disk_executable, const std::optional<FileIdentity>& offered) {
  return on_disk && on_disk_executable && *on_disk != running && on_disk != offered;
}

std::string restart_bar_text(std::string_view product_name) {
  return texts::word(texts::Key::update_installed, {{"product", product_name}});
}

std::string restart_note(std::int64_t now, std::string_view address) {
  return std::to_string(now) + " " + std::string(address) + "\n";
}

bool write_restart_note(const std::filesystem::path& folder, std::int64_t now,
                        std::string_view address) {
  const auto path = folder / std::string(kRestartNoteFileName);
  auto partial = path;
  partial += ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << restart_note(now, address);
    // Flushed and checked before the rename, so a failed write leaves an earlier note in place.
    if (!file.flush()) {
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

std::optional<std::string> restart_address(std::string_view note, std::int64_t now,
                                           std::string_view origin) {
  if (!note.ends_with('\n')) {
    return std::nullopt;
  }
  note.remove_suffix(1);
  const auto space = note.find(' ');
  std::int64_t written = 0;
  if (space == std::string_view::npos ||
      std::from_chars(note.data(), note.data() + space, written).ptr != note.data() + space ||
      written > now || written < now - kRestartNoteLifetimeSeconds) {
    return std::nullopt;
  }
  const std::string_view address = note.substr(space + 1);
  if (address.size() <= origin.size() || !address.starts_with(origin) ||
      address[origin.size()] != '/') {
    return std::nullopt;
  }
  // The path, query and fragment go through the rules of the app's own links, as a link's path
  // ("restart:/a:b/c"): read as its host, a first segment holding ":" or "@" would be refused.
  constexpr std::string_view kScheme = "restart";
  const auto link = [kScheme](std::string_view path) {
    return std::string(kScheme) + ":" + std::string(path);
  };
  auto opened = link_address(link(address.substr(origin.size())), kScheme, origin);
  // With its quotes encoded an address can outgrow the longest link. The next restart would not
  // follow it, so neither does this one: the same page after every restart.
  if (opened && link(std::string_view(*opened).substr(origin.size())).size() > kMaxLinkLength) {
    return std::string(origin) + "/";
  }
  return opened;
}

}  // namespace nib::update
