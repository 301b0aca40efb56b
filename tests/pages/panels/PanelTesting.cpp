/*
 * Sets up and takes down the window page that panel tests share, and gives them helpers for
 * photos, typing, keys and taps. Setup swaps the photo type in the sprite factory, so photos added
 * later count the sizes applied to them.
 */
#include "PanelTesting.h"

#include <gtest/gtest.h>

#include <chrono>

#include "editor/document/CanvasValues.h"
#include "editor/document/SpriteFactory.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/window/Window.h"
#include "tests/support/Taps.h"

namespace LumivaPro::Views::Testing {

using namespace Platform::UI;

void CountedPhotoSprite::SetPxWidthFromSpriteDimension(float pixels) {
  // Counts every call, even one that changes nothing, and then lets the real sprite do its work.
  ++WidthsApplied;
  ImageSpriteViewModel::SetPxWidthFromSpriteDimension(pixels);
}

void CountedPhotoSprite::SetPxHeightFromSpriteDimension(float pixels) {
  ++HeightsApplied;
  ImageSpriteViewModel::SetPxHeightFromSpriteDimension(pixels);
}

void PanelTest::SetUp() {
  CanvasTest::SetUp();
  // At a scale of 1, pixels and view units are the same number. The value is static, so teardown
  // sets it again.
  Editor::CanvasValues::SwapChainScaleStatic(1);
  Editor::SpriteFactory::Register("ImageSpriteViewModel", [](Editor::ToolType tool, Editor::SpriteFactory::Services services,
                                                             Editor::SpriteFactory::Drawing drawing) {
    return std::make_shared<CountedPhotoSprite>(tool, std::move(services), std::move(drawing));
  });
  // The document limits sizes from its second sprite's; these tests size sprites by hand.
  model->MaxSpriteSize(2147483648.0F);
  page = std::make_shared<StackPanel>();
  page->HorizontalAlignment(HorizontalAlignment::Left);
  page->VerticalAlignment(VerticalAlignment::Top);
  window->Content(page);
  dispatcher->RunUntilIdle();
}

void PanelTest::TearDown() {
  // The content goes first and the queue runs after it, so that views finish unloading while the
  // document still exists.
  if (window) window->Content(nullptr);
  dispatcher->RunUntilIdle();
  page.reset();
  Editor::CanvasValues::SwapChainScaleStatic(1);
  CanvasTest::TearDown();
}

void PanelTest::Show(const std::shared_ptr<UIElement>& view) {
  page->Children().Append(view);
  window->UpdateLayout();
  dispatcher->RunUntilIdle();
  window->UpdateLayout();
}

std::shared_ptr<CountedPhotoSprite> PanelTest::Photo(float width, float height) {
  auto sprite = std::dynamic_pointer_cast<CountedPhotoSprite>(AddPhoto());
  EXPECT_TRUE(sprite);
  // The expectation above does not stop the test, hence the null result.
  if (!sprite) return nullptr;
  sprite->Width(width);
  sprite->Height(height);
  return sprite;
}

void PanelTest::Type(TextBox& box, const std::string& text) {
  box.Text("");
  // Characters go to whatever has the focus, so `box` must already be focused.
  window->Input().CharacterReceived(text);
  dispatcher->RunUntilIdle();
}

bool PanelTest::Tap(const UIElement& element) {
  dispatcher->AdvanceTime(std::chrono::seconds(1));
  return Lumiva::Testing::TapCentre(element);
}

void PanelTest::Press(VirtualKey key) {
  window->Input().KeyDown(key);
  window->Input().KeyUp(key);
  dispatcher->RunUntilIdle();
}

}  // namespace LumivaPro::Views::Testing

PLATFORM_TYPE(LumivaPro::Views::Testing::CountedPhotoSprite) { type.Base<LumivaPro::Editor::ImageSpriteViewModel>(); }
