#pragma once

#include <string>

#include "platform/threading/Task.h"

namespace LumivaPro::Explorers {

enum class ChooserPageKind { Recents, UserPics, UserCollection };

// One of the start screen's photo pages as the photo explorer hosts it. The object that
// implements it is also the view model its view binds to.
class IChooserPage {
 public:
  virtual ~IChooserPage() = default;

  virtual ChooserPageKind Kind() const = 0;
  virtual void VisualState(std::string value) = 0;
  // The recents page reloads its photos; the others complete at once.
  virtual Platform::Threading::Task<void> GetRecents() = 0;
  // The user's photos page starts loading them and returns at once; the others do nothing.
  virtual void InitUserPics() = 0;
};

}  // namespace LumivaPro::Explorers
