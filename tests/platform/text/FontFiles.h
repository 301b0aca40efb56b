#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Platform::Text::Testing {

// A font file of fonts-dejavu-core, e.g. "DejaVuSans.ttf".
std::filesystem::path DejaVu(std::string_view file);

// A font file's bytes with its table directory read, to write renamed or damaged copies.
class FontBytes {
 public:
  explicit FontBytes(const std::filesystem::path& path);

  std::uint32_t TableOffset(std::string_view tag) const;  // fails the test when missing
  std::uint16_t U16(std::size_t at) const;
  void SetU16(std::size_t at, std::uint16_t value);

  struct NameRecord {
    std::uint16_t platform, encoding, language, nameId;
    std::size_t at;  // of the record itself; its length is at + 8, its offset at + 10
  };
  std::vector<NameRecord> NameRecords() const;

  void Truncate(std::size_t size) { bytes_.resize(size); }
  void Save(const std::filesystem::path& path) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace Platform::Text::Testing
