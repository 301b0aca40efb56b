/*
 * Turns a menu value into its text by using the enum's number as a table index, so both must keep
 * the same order.
 */
#include "analytics/Common/MenuName.h"

#include <array>

namespace LumivaPro::Analytics::Common {

std::string_view ToString(MenuName value) noexcept {
  static constexpr std::array<std::string_view, 8> kNames{"profile", "collections", "url",  "gallery",
                                                           "search",  "next",        "back", "upload"};
  auto index = static_cast<std::size_t>(value);
  // The unsigned cast makes a negative value a huge index, so one comparison covers both ends.
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace LumivaPro::Analytics::Common
