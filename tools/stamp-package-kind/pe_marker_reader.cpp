// Finding the package-kind marker in a PE executable.
//
// The marker section holds one record: the 64-bit address of the marker text, then the text's
// 64-bit length. In a PE file the address is stored as the linker placed it, relative to the
// preferred image base; a base relocation entry lets the loader adjust it at run time. Stamping
// leaves the address alone, so it only has to find where in the file that address points.

#include "tools/stamp-package-kind/pe_marker_reader.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nib/core/package_marker.h"
#include "tools/stamp-package-kind/byte_access.h"

namespace stamp_package_kind {

namespace {

constexpr std::uint32_t pe_signature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t optional_magic_pe32_plus = 0x20B;
constexpr std::uint64_t coff_header_size = 20;
constexpr std::uint64_t pe_section_header_size = 40;
constexpr std::uint64_t pe_marker_record_size = 16;

struct PeSection {
  std::string name;
  std::uint32_t virtual_size = 0;
  std::uint32_t virtual_address = 0;
  std::uint32_t raw_size = 0;
  std::uint32_t raw_offset = 0;
};

PeSection read_section(std::span<const std::uint8_t> file, std::uint64_t at) {
  require_range(file.size(), at, pe_section_header_size, "section header");
  PeSection section;
  for (std::uint64_t i = 0; i < 8 && file[at + i] != 0; ++i) {
    section.name.push_back(static_cast<char>(file[at + i]));
  }
  section.virtual_size = read_le<std::uint32_t>(file, at + 8, "section size");
  section.virtual_address = read_le<std::uint32_t>(file, at + 12, "section address");
  section.raw_size = read_le<std::uint32_t>(file, at + 16, "section raw size");
  section.raw_offset = read_le<std::uint32_t>(file, at + 20, "section raw offset");
  return section;
}

}  // namespace

bool is_pe(std::span<const std::uint8_t> file) {
  return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

MarkerLocation locate_pe_marker(std::span<const std::uint8_t> file) {
  const auto header_at = read_le<std::uint32_t>(file, 0x3C, "PE header offset");
  if (read_le<std::uint32_t>(file, header_at, "PE signature") != pe_signature) {
    throw std::runtime_error("no PE signature at offset " + std::to_string(header_at));
  }
  const std::uint64_t coff_at = std::uint64_t{header_at} + 4;
  const auto section_count = read_le<std::uint16_t>(file, coff_at + 2, "section count");
  const auto optional_size = read_le<std::uint16_t>(file, coff_at + 16, "optional header size");
  const std::uint64_t optional_at = coff_at + coff_header_size;
  if (read_le<std::uint16_t>(file, optional_at, "optional header magic") !=
      optional_magic_pe32_plus) {
    throw std::runtime_error("not a 64-bit (PE32+) executable");
  }
  const auto image_base = read_le<std::uint64_t>(file, optional_at + 24, "image base");

  std::vector<PeSection> sections;
  const std::uint64_t table_at = optional_at + optional_size;
  for (std::uint16_t i = 0; i < section_count; ++i) {
    sections.push_back(read_section(file, table_at + i * pe_section_header_size));
  }

  const PeSection* marker = nullptr;
  for (const PeSection& section : sections) {
    if (section.name == nib::package_marker_section_name) {
      marker = &section;
    }
  }
  if (marker == nullptr) {
    throw std::runtime_error("no section named " + std::string(nib::package_marker_section_name));
  }
  if (marker->raw_size < pe_marker_record_size || marker->virtual_size < pe_marker_record_size) {
    throw std::runtime_error("the marker section is smaller than its 16-byte record");
  }
  const std::uint64_t record_at = marker->raw_offset;
  const auto address = read_le<std::uint64_t>(file, record_at, "marker address");
  if (address < image_base) {
    throw std::runtime_error("the marker's address lies below the image base");
  }
  const std::uint64_t text_rva = address - image_base;
  for (const PeSection& section : sections) {
    const std::uint64_t start = section.virtual_address;
    if (text_rva >= start && text_rva - start < section.raw_size &&
        text_rva - start < section.virtual_size) {
      return {.text_offset = section.raw_offset + (text_rva - start),
              .length_offset = record_at + 8};
    }
  }
  throw std::runtime_error("the marker's address lies in no section of the file");
}

}  // namespace stamp_package_kind
