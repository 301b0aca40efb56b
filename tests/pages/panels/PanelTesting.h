#pragma once

#include <memory>
#include <string>

#include "CanvasTesting.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/text/TextBox.h"

namespace LumivaPro::Views::Testing {

// The real photo sprite, counting the sizes its dimension box hands it.
class CountedPhotoSprite : public Editor::ImageSpriteViewModel {
 public:
  using ImageSpriteViewModel::ImageSpriteViewModel;
  void SetPxWidthFromSpriteDimension(float pixels) override;
  void SetPxHeightFromSpriteDimension(float pixels) override;

  int WidthsApplied = 0;
  int HeightsApplied = 0;
};

// The editor's panels in a window over a real document on a real engine, whose photos are
// CountedPhotoSprite; the views sit in `page`, a vertical stack at the window's top left.
class PanelTest : public Editor::Workspace::Testing::CanvasTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the view to the page and lays the window out.
  void Show(const std::shared_ptr<Platform::UI::UIElement>& view);
  // A photo of the document with the given size in view units, in a group of its own.
  std::shared_ptr<CountedPhotoSprite> Photo(float width, float height);
  // Types `text` into the focused text box in place of what it showed.
  void Type(Platform::UI::TextBox& box, const std::string& text);
  void Press(Platform::UI::VirtualKey key);
  // A tap a second after the previous one, so that two are never one double tap.
  bool Tap(const Platform::UI::UIElement& element);

  std::shared_ptr<Platform::UI::StackPanel> page;
};

}  // namespace LumivaPro::Views::Testing
