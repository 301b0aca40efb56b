#pragma once

#include <memory>

#include "platform/ui/navigation/Page.h"

namespace Lumiva {

// An empty page: its layout and nothing else.
class MainPage : public Platform::UI::Page {
 public:
  static std::shared_ptr<MainPage> Create();
  MainPage() = default;
};

}  // namespace Lumiva
