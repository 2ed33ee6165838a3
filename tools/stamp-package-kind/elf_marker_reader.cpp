// Finding the package-kind marker in an ELF executable.
//
// The marker section holds one record: the 64-bit address of the marker text, then the text's
// 64-bit length. The text itself is an array in read-only data with room for
// nib::package_marker_text_capacity bytes. Stamping overwrites that array and the length and
// leaves the address alone, so no relocation ever changes; this reader only has to find where
// in the file the address points.
//
// What the file holds for the address depends on how the executable was linked:
// - position-independent (the usual case): a dynamic R_*_RELATIVE relocation covers the
//   record, and its addend is the text's link-time address. Some linkers also write that value
//   into the section, others leave zeros there, so the addend is what counts;
// - fixed address: no dynamic relocation; the section holds the address itself (the same is
//   true of relocation formats whose addends live in place).
// The link-time address then maps to a file offset through the loadable segment that holds it.

#include "tools/stamp-package-kind/elf_marker_reader.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "nib/core/package_marker.h"
#include "tools/stamp-package-kind/byte_access.h"

namespace stamp_package_kind {

namespace {

constexpr std::uint8_t elf_class_64 = 2;
constexpr std::uint8_t elf_data_little_endian = 1;
constexpr std::uint16_t machine_x86_64 = 62;
constexpr std::uint16_t machine_aarch64 = 183;
constexpr std::uint32_t relative_x86_64 = 8;
constexpr std::uint32_t relative_aarch64 = 1027;

constexpr std::uint32_t section_type_progbits = 1;
constexpr std::uint32_t section_type_rela = 4;
constexpr std::uint64_t section_flag_write = 0x1;
constexpr std::uint64_t section_flag_alloc = 0x2;
constexpr std::uint32_t segment_type_load = 1;
constexpr std::uint64_t section_header_size = 64;
constexpr std::uint64_t program_header_size = 56;
constexpr std::uint64_t rela_entry_size = 24;
constexpr std::uint64_t marker_record_size = 16;

struct Section {
  std::string_view name;
  std::uint32_t type = 0;
  std::uint64_t flags = 0;
  std::uint64_t address = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

class ElfFile {
 public:
  explicit ElfFile(std::span<const std::uint8_t> file) : file_(file) {
    if (!is_elf(file)) throw std::runtime_error("not an ELF file");
    if (file[4] != elf_class_64 || file[5] != elf_data_little_endian) {
      throw std::runtime_error("only 64-bit little-endian ELF files are supported");
    }
    machine_ = read_le<std::uint16_t>(file, 0x12, "ELF header");
    program_headers_ = read_le<std::uint64_t>(file, 0x20, "ELF header");
    section_headers_ = read_le<std::uint64_t>(file, 0x28, "ELF header");
    program_header_count_ = read_le<std::uint16_t>(file, 0x38, "ELF header");
    section_header_count_ = read_le<std::uint16_t>(file, 0x3C, "ELF header");
    const auto names_index = read_le<std::uint16_t>(file, 0x3E, "ELF header");
    if (read_le<std::uint16_t>(file, 0x36, "ELF header") != program_header_size ||
        read_le<std::uint16_t>(file, 0x3A, "ELF header") != section_header_size) {
      throw std::runtime_error("unexpected ELF header entry sizes");
    }
    if (names_index >= section_header_count_) {
      throw std::runtime_error("the ELF file has no section name table");
    }
    section_names_ = raw_section(names_index);
  }

  std::optional<Section> find_section(std::string_view name) const {
    for (std::uint16_t index = 0; index < section_header_count_; ++index) {
      Section section = raw_section(index);
      section.name = section_name(read_le<std::uint32_t>(
          file_, section_headers_ + index * section_header_size, "section header"));
      if (section.name == name) return section;
    }
    return std::nullopt;
  }

  // The addend of the dynamic relative relocation that fills the 8 bytes at address, if any.
  std::optional<std::uint64_t> relative_relocation_addend(std::uint64_t address) const {
    for (std::uint16_t index = 0; index < section_header_count_; ++index) {
      const Section table = raw_section(index);
      if (table.type != section_type_rela || (table.flags & section_flag_alloc) == 0) continue;
      require_range(file_.size(), table.offset, table.size, "relocation table");
      for (std::uint64_t at = table.offset; at + rela_entry_size <= table.offset + table.size;
           at += rela_entry_size) {
        if (read_le<std::uint64_t>(file_, at, "relocation") != address) continue;
        const auto type =
            static_cast<std::uint32_t>(read_le<std::uint64_t>(file_, at + 8, "relocation"));
        if (type != relative_relocation_type()) {
          throw std::runtime_error("the marker's address is filled by relocation type " +
                                   std::to_string(type) +
                                   ", not a relative one; was the marker text made external?");
        }
        return read_le<std::uint64_t>(file_, at + 16, "relocation");
      }
    }
    return std::nullopt;
  }

  // The file offset of length bytes starting at a link-time address, all backed by the file.
  std::uint64_t file_offset_of(std::uint64_t address, std::uint64_t length) const {
    for (std::uint16_t index = 0; index < program_header_count_; ++index) {
      const std::uint64_t header = program_headers_ + index * program_header_size;
      if (read_le<std::uint32_t>(file_, header, "program header") != segment_type_load) continue;
      const auto offset = read_le<std::uint64_t>(file_, header + 8, "program header");
      const auto start = read_le<std::uint64_t>(file_, header + 16, "program header");
      const auto file_size = read_le<std::uint64_t>(file_, header + 32, "program header");
      if (address >= start && address - start <= file_size &&
          length <= file_size - (address - start)) {
        const std::uint64_t result = offset + (address - start);
        require_range(file_.size(), result, length, "marker text");
        return result;
      }
    }
    throw std::runtime_error("the marker text's address 0x" + to_hex(address) +
                             " lies in no loadable part of the file");
  }

 private:
  Section raw_section(std::uint16_t index) const {
    const std::uint64_t header = section_headers_ + index * section_header_size;
    require_range(file_.size(), header, section_header_size, "section header");
    Section section;
    section.type = read_le<std::uint32_t>(file_, header + 4, "section header");
    section.flags = read_le<std::uint64_t>(file_, header + 8, "section header");
    section.address = read_le<std::uint64_t>(file_, header + 16, "section header");
    section.offset = read_le<std::uint64_t>(file_, header + 24, "section header");
    section.size = read_le<std::uint64_t>(file_, header + 32, "section header");
    return section;
  }

  std::string_view section_name(std::uint32_t name_offset) const {
    require_range(file_.size(), section_names_.offset, section_names_.size, "section names");
    if (name_offset >= section_names_.size) return {};
    const auto* start = file_.data() + section_names_.offset + name_offset;
    const auto* end = file_.data() + section_names_.offset + section_names_.size;
    const auto* terminator = std::find(start, end, std::uint8_t{0});
    return {reinterpret_cast<const char*>(start), static_cast<std::size_t>(terminator - start)};
  }

  std::uint32_t relative_relocation_type() const {
    switch (machine_) {
      case machine_x86_64:
        return relative_x86_64;
      case machine_aarch64:
        return relative_aarch64;
      default:
        throw std::runtime_error("ELF machine " + std::to_string(machine_) + " is not supported");
    }
  }

  static std::string to_hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    do {
      text.insert(text.begin(), digits[value & 0xFU]);
      value >>= 4U;
    } while (value != 0);
    return text;
  }

  std::span<const std::uint8_t> file_;
  std::uint16_t machine_ = 0;
  std::uint64_t program_headers_ = 0;
  std::uint64_t section_headers_ = 0;
  std::uint16_t program_header_count_ = 0;
  std::uint16_t section_header_count_ = 0;
  Section section_names_;
};

}  // namespace

bool is_elf(std::span<const std::uint8_t> file) {
  return file.size() >= 0x40 && file[0] == 0x7F && file[1] == 'E' && file[2] == 'L' &&
         file[3] == 'F';
}

MarkerLocation locate_elf_marker(std::span<const std::uint8_t> file) {
  const ElfFile elf(file);
  const std::string name(nib::package_marker_section_name);
  const std::optional<Section> section = elf.find_section(name);
  if (!section) throw std::runtime_error("no section '" + name + "' in the file");
  if (section->type != section_type_progbits || section->size != marker_record_size ||
      (section->flags & (section_flag_alloc | section_flag_write)) !=
          (section_flag_alloc | section_flag_write)) {
    throw std::runtime_error("section '" + name +
                             "' is not a 16-byte initialised, writable data section");
  }
  require_range(file.size(), section->offset, marker_record_size, "marker record");

  const std::uint64_t text_address =
      elf.relative_relocation_addend(section->address)
          .value_or(read_le<std::uint64_t>(file, section->offset, "marker record"));
  MarkerLocation location;
  location.text_offset = elf.file_offset_of(text_address, nib::package_marker_text_capacity);
  location.length_offset = section->offset + 8;
  return location;
}

}  // namespace stamp_package_kind
