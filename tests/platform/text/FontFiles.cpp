/*
 * Finds the installed DejaVu fonts and edits copies of them in memory. A font is read whole, its
 * table directory leads to the name records, and their positions tell the tests which bytes to
 * overwrite before saving.
 */
#include "FontFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Platform::Text::Testing {

std::filesystem::path DejaVu(std::string_view file) {
  return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
}

FontBytes::FontBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The header takes 12 bytes. A file that cannot be opened reads as empty and ends here too.
  if (bytes_.size() < 12) throw std::runtime_error("cannot read " + path.string());
}

std::uint16_t FontBytes::U16(std::size_t at) const {
  // Fonts store the high byte first; at() throws when the position is out of range.
  return static_cast<std::uint16_t>(bytes_.at(at) << 8 | bytes_.at(at + 1));
}

void FontBytes::SetU16(std::size_t at, std::uint16_t value) {
  bytes_.at(at) = static_cast<std::uint8_t>(value >> 8);
  bytes_.at(at + 1) = static_cast<std::uint8_t>(value);
}

std::uint32_t FontBytes::TableOffset(std::string_view tag) const {
  const std::uint16_t tables = U16(4);
  for (std::size_t i = 0; i < tables; ++i) {
    // Directory entries of 16 bytes follow the header, each with its table's offset at byte 8.
    const std::size_t entry = 12 + 16 * i;
    if (std::string_view(reinterpret_cast<const char*>(&bytes_.at(entry)), 4) == tag) {
      return std::uint32_t{U16(entry + 8)} << 16 | U16(entry + 10);
    }
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

std::vector<FontBytes::NameRecord> FontBytes::NameRecords() const {
  const std::uint32_t name = TableOffset("name");
  std::vector<NameRecord> records;
  for (std::size_t i = 0; i < U16(name + 2); ++i) {
    // Records of 12 bytes start 6 bytes into the table; the position kept counts from the start of
    // the file.
    const std::size_t at = name + 6 + 12 * i;
    records.push_back({U16(at), U16(at + 2), U16(at + 4), U16(at + 6), at});
  }
  return records;
}

void FontBytes::Save(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
}

}  // namespace Platform::Text::Testing
