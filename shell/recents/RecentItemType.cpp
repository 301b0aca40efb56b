/*
 * Spells out each kind as the name of its enum member.
 */
#include "shell/recents/RecentItemType.h"

namespace Lumiva::AppManager::Recents {

std::string ToString(RecentItemType value) {
  switch (value) {
    case RecentItemType::None: return "None";
    case RecentItemType::Sticker: return "Sticker";
    case RecentItemType::Photo: return "Photo";
    case RecentItemType::Mask: return "Mask";
    case RecentItemType::Sketch: return "Sketch";
    case RecentItemType::Font: return "Font";
  }
  // Reached only by a number cast to the enum from outside 0 to 5, such as 6.
  return "";
}

}  // namespace Lumiva::AppManager::Recents
