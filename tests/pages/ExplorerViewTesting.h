#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "ExplorerTesting.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/lists/ListViewBase.h"

namespace Lumiva::Testing {

// An explorer view in the window over the real explorer and the packaged catalogues, with the
// groups the explorer hands over recorded.
class ExplorerViewTest : public ExplorerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shows `view` and lets its load run.
  void Show(const std::shared_ptr<Platform::UI::UIElement>& view);
  // Hides `view`, then shows it again.
  void Reload(const std::shared_ptr<Platform::UI::UIElement>& view);
  void Hide();
  // A tap on the item at `index`, a second after the previous tap, so that two are never one
  // double tap; false when the item has no container.
  bool TapItem(Platform::UI::ListViewBase& list, std::size_t index);

  std::shared_ptr<Platform::UI::StackPanel> page;
};

}  // namespace Lumiva::Testing
