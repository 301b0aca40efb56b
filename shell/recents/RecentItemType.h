#pragma once

#include <cstdint>
#include <string>

namespace Lumiva::AppManager::Recents {

// The kind of a recent item. Member names are stored in the recents' caches, so they are part of
// the file format.
enum class RecentItemType : std::int32_t {
  None = 0,
  Sticker = 1,
  Photo = 2,
  Mask = 3,
  Sketch = 4,
  Font = 5,
};

// The member's name; "" for a value that is no member.
std::string ToString(RecentItemType value);

}  // namespace Lumiva::AppManager::Recents
