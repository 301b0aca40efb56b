#pragma once

#include <memory>
#include <vector>

#include "SpriteKindTest.h"
#include "SpriteTestKind.h"
#include "tests/support/TempDirectory.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/TransformSpriteBase.h"
#include "editor/workspace/DrawingViewModel.h"

namespace LumivaPro::Editor::Workspace::Testing {

// A document on a real engine with the real canvas and photo kinds, and its canvas view model.
class CanvasTest : public Editor::Testing::SpriteKindTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A packaged canvas (an auxiliary one: hidden in saves until the user changes it).
  std::shared_ptr<SpriteViewModelBase> AddCanvas();
  // A photo sprite of a solid picture, in a group of its own.
  std::shared_ptr<SpriteViewModelBase> AddPhoto();
  // A text sprite in Liberation Sans, from a package folder of the test's own that also holds
  // the font at PackagedFont.
  std::shared_ptr<SpriteViewModelBase> AddText(std::string text = "Hello");
  static constexpr const char* PackagedFont = "ms-appx:///Assets/Fonts/LiberationSans-Regular.ttf";
  std::filesystem::path regularFont;
  Lumiva::Testing::TempDirectory package;
  std::shared_ptr<SpriteViewModelBase> Generate(
      std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext> item);

  std::shared_ptr<SpritesModel> model;
  std::shared_ptr<DrawingViewModel> canvas;
};

}  // namespace LumivaPro::Editor::Workspace::Testing

#include "editor/workspace/views/NewTransformSpriteView.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Grid.h"

namespace LumivaPro::Editor::Workspace::Testing {

// A grid marked as the swap chain's host, 1000 × 600, standing in for the drawing view, with
// the scale S = 1; frames are laid over it and fed manipulation steps as the input would.
class FrameTest : public CanvasTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads `frame` over the host for `sprite`.
  template <class View>
  std::shared_ptr<View> Show(std::shared_ptr<View> frame, const std::shared_ptr<SpriteViewModelBase>& sprite) {
    frame->ViewModel(std::dynamic_pointer_cast<TransformSpriteBase>(sprite));
    frame->SpritesModel(model);
    host->Children().Append(frame);
    dispatcher->RunUntilIdle();
    return frame;
  }
  // Takes the view out of the host (it unloads) and puts it back (it loads again).
  void Reattach(const std::shared_ptr<Platform::UI::UIElement>& view);

  // A drag step of `element` from `start` to `now`, both in its coordinates, as the start and
  // one delta of a manipulation.
  void Start(Platform::UI::UIElement& element, Platform::UI::Point start);
  void Step(Platform::UI::UIElement& element, Platform::UI::Point now, Platform::UI::ManipulationDelta delta = {});
  void Complete(Platform::UI::UIElement& element);
  static Platform::UI::ManipulationDelta Moved(double x, double y);
  static Platform::UI::ManipulationDelta Pinched(double scale, double rotation = 0);

  std::shared_ptr<TransformSpriteBase> Framed(double left, double top, float width, float height, float rotation = 0);

  std::shared_ptr<Platform::UI::Grid> host;
};

}  // namespace LumivaPro::Editor::Workspace::Testing
