#pragma once

#include <memory>
#include <vector>

#include "editor/workspace/FrameGeometry.h"
#include "editor/workspace/views/TransformSpriteViewBase.h"

namespace Platform::UI {
class Grid;
class RotateTransform;
}
namespace LumivaPro::Editor {
class SpritesGroup;
class SpritesModel;
}  // namespace LumivaPro::Editor

namespace LumivaPro::Views {

// The frame of a group or of a multi-selection shown as one: its body moves and pinches the
// box, a handle turns it and eight handles resize it; the document's current group moves,
// resizes and turns the members with it.
class GroupSpriteView : public TransformSpriteViewBase {
 public:
  using Group = std::shared_ptr<Editor::SpritesGroup>;

  static constexpr const char* Address = "ms-appx:///Views/GroupSpriteView.xaml";

  static std::shared_ptr<GroupSpriteView> Create();
  GroupSpriteView() = default;

  Group ViewModel() const;
  void ViewModel(Group value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
  std::shared_ptr<Editor::SpritesModel> SpritesModel() const;
  void SpritesModel(std::shared_ptr<Editor::SpritesModel> value);
  static const Platform::UI::DependencyProperty& SpritesModelProperty();
  double Radian() const;
  const std::shared_ptr<Platform::UI::Grid>& SpriteGroup() const { return body_; }

  // Turns the members' centres by `angle` about the box centre and has the group place them,
  // each turned by `delta`.
  void CalculatePositionForRotation(double angle, double delta);
  void CalculateLastPoint();

  void Move_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void Rotate_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 protected:
  void OnHandleStep(Handle handle, Platform::UI::Point position) override;
  void MoveEdge(Edge edge, double d) override;
  void ApplyRotation() override;

 private:
  // The group whose update operations move the members: the document's current one.
  Group UpdatingGroup() const;

  std::shared_ptr<Platform::UI::Grid> body_;
  std::shared_ptr<Platform::UI::FrameworkElement> rotate_;
  std::shared_ptr<Platform::UI::RotateTransform> transform_;
  // Reused by every turn, so that a drag allocates only while the member count grows.
  std::vector<Platform::UI::Point> centres_;
};

}  // namespace LumivaPro::Views
