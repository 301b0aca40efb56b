#pragma once

#include <array>
#include <string_view>

namespace Lumiva::Linkage {

// The classes the template selectors name that no library registers yet, with the properties the
// selectors read from them by name. Whoever builds a class registers it under exactly this name,
// with these properties, and takes its row out: the linkage test fails for a row whose
// class has landed, so the list never hides one.
struct NotBuiltYet {
  std::string_view className;
  std::string_view propertiesReadByName;  // blank-separated
};

// Empty now that every class a selector names is built; a new row gives the array its size again.
inline constexpr std::array<NotBuiltYet, 0> kClassesNotBuiltYet{};

}  // namespace Lumiva::Linkage
