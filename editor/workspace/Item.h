#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace LumivaPro::Explorers {

// A plain explorer item.
class Item : public Platform::Runtime::Object {
 public:
  std::string Name;
  float Height = 0;
  float Width = 0;
  std::string Title;

  // Shown to a person, so in the user's culture: "1080x1920px", "1,5x2px" under a decimal comma.
  std::string Dimension() const;
};

}  // namespace LumivaPro::Explorers
