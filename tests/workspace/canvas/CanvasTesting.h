#pragma once

#include <memory>
#include <vector>

#include "SpriteKindTest.h"
#include "SpriteTestKind.h"
#include "tests/support/TempDirectory.h"
#include "editor/document/SpritesModel.h"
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
