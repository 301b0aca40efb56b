#pragma once

#include "platform/threading/Task.h"

namespace LumivaPro::Editor {

// A picture whose person can be cut out from its background.
class ICutoutable {
 public:
  virtual ~ICutoutable() = default;
  virtual Platform::Threading::Task<> CutoutPerson() = 0;
};

}  // namespace LumivaPro::Editor
