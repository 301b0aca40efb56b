#pragma once

#include <memory>

#include "editor/document/CollageDetail.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/layout/Grid.h"

namespace LumivaPro::Views::ElementExplorers {

// A collage layout's tile: one 120-unit drawing of its cells. A tile shown again, or recycled
// for another layout, keeps exactly one drawing, that of its current layout.
class CollageItemControlView : public Platform::UI::UserControl {
 public:
  static constexpr double IconSize = 120;

  static std::shared_ptr<CollageItemControlView> Create();

  std::shared_ptr<LumivaPro::Editor::CollageDetail> CollageDetail() const;
  void CollageDetail(std::shared_ptr<LumivaPro::Editor::CollageDetail> value);
  static const Platform::UI::DependencyProperty& CollageDetailProperty();

  const std::shared_ptr<Platform::UI::Grid>& MainGrid() const noexcept { return mainGrid_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void DrawIcon();

  std::shared_ptr<Platform::UI::Grid> mainGrid_;
  std::shared_ptr<Platform::UI::UIElement> icon_;
};

}  // namespace LumivaPro::Views::ElementExplorers
