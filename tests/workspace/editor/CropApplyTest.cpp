#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../canvas/CropDrags.h"
#include "EditorTestSupport.h"
#include "TestPictures.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/workspace/commands/CommandsFactory.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/views/CameraControlView.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using LumivaPro::Editor::Workspace::Testing::DragThroughInput;
using LumivaPro::Editor::Workspace::Testing::TurnedBy;
using Platform::UI::Point;

namespace {

// A 40 × 30 gradient shown at 200 × 150 view units: five view units to a texture pixel.
constexpr std::uint32_t CropTextureWidth = 40, CropTextureHeight = 30;

struct CropDragCase {
  const char* golden;
  float rotation;
  const char* handle;
  Point handleStep;  // along the sprite's own axes
  Point bodyStep;
  // The texture pixels the cell covers afterwards: [left, right) × [top, bottom).
  std::uint32_t left, top, right, bottom;
};

class CropApplyTest : public EditorTest, public ::testing::WithParamInterface<CropDragCase> {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Initialize();
    frameHost = std::make_shared<Platform::UI::Grid>();
    frameHost->Width(1000);
    frameHost->Height(600);
    frameHost->HorizontalAlignment(Platform::UI::HorizontalAlignment::Left);
    frameHost->VerticalAlignment(Platform::UI::VerticalAlignment::Top);
    LumivaPro::Views::SwapChainHost::SetIsHost(*frameHost, true);
    window->Content(frameHost);
    dispatcher->RunUntilIdle();
  }
  void TearDown() override {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    frameHost.reset();
    EditorTest::TearDown();
  }
  void EnterCrop() {
    for (const auto& command : CommandsFactory::GetAllCommands())
      if (command->ItemTitle() == "Crop") editor->PrimaryCommandBoxViewModel()->HandleCommand(command);
    dispatcher->RunUntilIdle();
  }

  // The layer's own pixels, rows back to back, read without resampling.
  static std::vector<std::uint8_t> TextureBytes(const ImageSpriteViewModel& photo) {
    const auto bitmap = photo.DxLayer()->GetTexture()->GetBitmap();
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < bitmap->PixelSize().height; ++y) {
      const std::uint8_t* row = bitmap->Bits() + std::size_t{bitmap->Stride()} * y;
      bytes.insert(bytes.end(), row, row + 4 * std::size_t{bitmap->PixelSize().width});
    }
    return bytes;
  }

  std::shared_ptr<Platform::UI::Grid> frameHost;
};

}  // namespace

// The same drag, with the sprite upright or turned, keeps exactly the texture the cell covered:
// the pixels inside as they were, the rest cleared.
TEST_P(CropApplyTest, ADragThenApplyCropKeepsTheRegionTheCellShowed) {
  const auto& row = GetParam();
  const auto photo = std::dynamic_pointer_cast<ImageSpriteViewModel>(AddPhoto(CropTextureWidth, CropTextureHeight, 200, 150));
  ASSERT_TRUE(photo);
  photo->IsPlaced(true);
  photo->CanvasLeft(300);
  photo->CanvasTop(200);
  photo->Rotation(row.rotation);
  photo->IsEnabled(true);
  auto frame = LumivaPro::Views::NewTransformSpriteView::Create();
  frame->ViewModel(photo);
  frame->SpritesModel(host->document);
  frameHost->Children().Append(frame);
  EnterCrop();
  ASSERT_EQ(editor->CurrentMode(), Modes::CropMode);
  Frame();
  const auto before = TextureBytes(*photo);

  auto& crop = *frame->CropControl();
  auto& handle = *Platform::UI::XamlReader::GetPart<Platform::UI::FrameworkElement>(crop, row.handle);
  DragThroughInput(handle, {6, 6}, {TurnedBy({5, 0}, row.rotation), TurnedBy(row.handleStep, row.rotation)});
  DragThroughInput(*crop.CroppingCell(), {60, 50}, {TurnedBy(row.bodyStep, row.rotation)});
  editor->ApplyCrop();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_FALSE(photo->IsCropeMode());
  EXPECT_NEAR(photo->CanvasLeft(), 300, 1e-9) << "cropping never moved the sprite";

  Frame();
  const auto after = TextureBytes(*photo);
  ASSERT_EQ(after.size(), before.size());
  for (std::uint32_t y = 0; y < CropTextureHeight; ++y)
    for (std::uint32_t x = 0; x < CropTextureWidth; ++x) {
      const std::size_t at = (std::size_t{y} * CropTextureWidth + x) * 4;
      const bool inside = x >= row.left && x < row.right && y >= row.top && y < row.bottom;
      if (inside) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
          ASSERT_EQ(after[at + channel], before[at + channel]) << "kept at " << x << "," << y;
        }
      }
      if (!inside) {
        ASSERT_EQ(after[at + 3], 0) << "cleared at " << x << "," << y;
      }
    }
  const auto bitmap = Platform::Graphics::Bitmap::Create({CropTextureWidth, CropTextureHeight}, after, CropTextureWidth * 4);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*bitmap, row.golden));
}

// Upright: the top-left corner in by 25 on both sides, then the body by half of (20, 10): the cell
// (35, 30) 175 × 125, texture pixels 7 to 42 (40) by 6 to 31 (30). Turned: the bottom-right corner
// in by 35, then the body by half of (30, 20): the cell (15, 10) 165 × 115, pixels 3 to 36 by 2 to 25.
INSTANTIATE_TEST_SUITE_P(
    Drags, CropApplyTest,
    ::testing::Values(CropDragCase{"crop_drag_upright", 0, "LeftUpper", {10, 15}, {20, 10}, 7, 6, 40, 30},
                      CropDragCase{"crop_drag_turned30", 30, "RightButtom", {-20, -15}, {30, 20}, 3, 2, 36, 25}),
    [](const auto& info) { return std::string(info.param.golden); });
