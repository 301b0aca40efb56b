/*
 * Converts the two canvas enumerations to their names, and a plain number to a face part, by using
 * the enumerator's value as an index into constant tables.
 */
#include "editor/workspace/CanvasMatchType.h"

#include <array>

namespace LumivaPro::Editor {

namespace {

// An entry's position is its enumerator's number, so both tables must keep the enumeration's
// order: half_face_left is 0, nose is 4.
constexpr std::array<std::string_view, 5> kCanvasMatchTypeNames = {"half_face_left", "half_face_right", "mouth",
                                                                   "eyes", "nose"};
constexpr std::array<std::string_view, 6> kCanvasCategoryNames = {"sculpture",  "impressionism", "neoclassicism",
                                                                  "engravings", "renaissance",   "rococo"};

}  // namespace

std::string_view NameOf(CanvasMatchType value) {
  // A negative value turns into a huge index here, so the single upper-bound test rejects it as
  // well and the name comes back empty.
  const auto index = static_cast<std::size_t>(value);
  return index < kCanvasMatchTypeNames.size() ? kCanvasMatchTypeNames[index] : std::string_view();
}

std::string_view NameOf(CanvasCategory value) {
  const auto index = static_cast<std::size_t>(value);
  return index < kCanvasCategoryNames.size() ? kCanvasCategoryNames[index] : std::string_view();
}

std::optional<CanvasMatchType> CanvasMatchTypeFromNumber(std::int64_t number) {
  if (number < 0 || number >= static_cast<std::int64_t>(kCanvasMatchTypeNames.size())) return std::nullopt;
  return static_cast<CanvasMatchType>(number);
}

}  // namespace LumivaPro::Editor
