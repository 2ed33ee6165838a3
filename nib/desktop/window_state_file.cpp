/*
 * Keeps a window placement as a small text file. Saving formats the placement and replaces the
 * file through a temporary one; loading reads a bounded number of bytes and hands them to a strict
 * parser. The parser collects values in a table of known keys with their ranges and builds a
 * placement only when all are filled, so the field lines may come in any order.
 */
#include "nib/desktop/window_state_file.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>

namespace nib {
namespace {

constexpr std::string_view kFirstLine = "nib-window 1";
constexpr std::size_t kMaxFileSize = 512;
// Far beyond any desktop, small enough that sums of them never overflow.
constexpr std::int64_t kMaxCoordinate = 1'000'000;
constexpr std::int64_t kMaxSize = 100'000;

// from_chars takes a minus sign but no plus sign or leading space, and the end check refuses
// trailing characters, so "12 " fails.
std::optional<std::int64_t> number(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string format_window_state(const WindowPlacement& placement) {
  std::string text(kFirstLine);
  text.append("\nx=").append(std::to_string(placement.rect.x));
  text.append("\ny=").append(std::to_string(placement.rect.y));
  text.append("\nwidth=").append(std::to_string(placement.rect.width));
  text.append("\nheight=").append(std::to_string(placement.rect.height));
  text.append("\nmaximized=").append(placement.maximized ? "1" : "0");
  text.append("\nfullscreen=").append(placement.fullscreen ? "1" : "0");
  text.append("\n");
  return text;
}

std::optional<WindowPlacement> parse_window_state(std::string_view text) {
  // The size comparison guards the index after it, and the line break test refuses a first line
  // such as "nib-window 12".
  if (text.size() > kMaxFileSize || !text.starts_with(kFirstLine) ||
      text.size() == kFirstLine.size() || text[kFirstLine.size()] != '\n' ||
      !text.ends_with('\n')) {
    return std::nullopt;
  }
  struct Field {
    std::string_view key;
    std::int64_t low;
    std::int64_t high;
    std::optional<std::int64_t> value;
  };
  // The order matters: the result below picks the values by index.
  Field fields[] = {{"x", -kMaxCoordinate, kMaxCoordinate, {}},
                    {"y", -kMaxCoordinate, kMaxCoordinate, {}},
                    {"width", 1, kMaxSize, {}},
                    {"height", 1, kMaxSize, {}},
                    {"maximized", 0, 1, {}},
                    {"fullscreen", 0, 1, {}}};
  std::string_view rest = text.substr(kFirstLine.size() + 1);
  while (!rest.empty()) {
    // A break is always found, since the text was checked to end with one and each round removes
    // one whole line; end + 1 therefore never wraps.
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view key = line.substr(0, equals);
    Field* field = nullptr;
    for (Field& candidate : fields) {
      if (candidate.key == key) {
        field = &candidate;
      }
    }
    if (field == nullptr || field->value) {
      return std::nullopt;
    }
    field->value = number(line.substr(equals + 1), field->low, field->high);
    if (!field->value) {
      return std::nullopt;
    }
  }
  for (const Field& field : fields) {
    if (!field.value) {
      return std::nullopt;
    }
  }
  return WindowPlacement{
      .rect = {.x = static_cast<std::int32_t>(*fields[0].value),
               .y = static_cast<std::int32_t>(*fields[1].value),
               .width = static_cast<std::uint32_t>(*fields[2].value),
               .height = static_cast<std::uint32_t>(*fields[3].value)},
      .maximized = *fields[4].value == 1,
      .fullscreen = *fields[5].value == 1,
  };
}

std::optional<WindowPlacement> read_window_state(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  // One byte over the limit, so that a longer file is refused by the parser's size test rather
  // than cut to something that might parse.
  std::string text(kMaxFileSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parse_window_state(text);
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& file,
                                                 std::string_view contents) {
  std::error_code error;
  // A failure here shows up below, as the temporary file cannot be opened without its folder.
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Pushes buffered bytes out now, so a write error shows in the check below; the end of the
    // block then closes the file before the rename.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return "could not write " + temporary.string();
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // Built before the clean-up, which overwrites error.
    std::string failure = "could not replace " + file.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return failure;
  }
  return std::nullopt;
}

}  // namespace nib
