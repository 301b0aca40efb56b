#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/DeviceContext.h"
#include "platform/ui/BrushPainter.h"
#include "platform/ui/CornerRadius.h"
#include "platform/ui/Size.h"
#include "platform/ui/Thickness.h"

namespace Platform::Text {
class TextLayout;
}

namespace Platform::UI {

class Border;
class Control;
class Image;
class Panel;
class Shape;
class SwapChainPanel;
class TextBlock;
class TextBox;
class UIElement;

// Draws what one element itself shows, under its children, in its own coordinates (the device
// context's transform is set to them): backgrounds and frames, shapes, pictures, texts, a text
// box's selection and caret, a swap-chain panel's frame.
class ElementPainter {
 public:
  explicit ElementPainter(Graphics::DeviceContext& context);
  ~ElementPainter();

  // `backdrop` draws what lies below the element over given target pixels, for brushes that
  // blur it; without one they draw nothing.
  void Paint(UIElement& element, double opacity, const BackdropSource* backdrop = nullptr);
  // Whether the element's own drawing overlaps itself, so that a translucent one must be drawn
  // as one group.
  static bool OverlapsItself(const UIElement& element);
  // How far (view pixels) the element's own drawing may reach beyond its bounds.
  static double Overhang(const UIElement& element);
  // How far (view pixels) around its bounds the element reads what lies below it; negative when
  // it reads nothing.
  static double BackdropReach(const UIElement& element);

 private:
  void PaintFrame(const Brush* background, const Brush* border, Size size, Thickness thickness,
                  const CornerRadius& radius, double opacity);
  void PaintShape(Shape& shape, double opacity);
  void PaintImage(Image& image, double opacity);
  void PaintText(TextBlock& text, double opacity);
  void PaintTextBox(TextBox& box, double opacity);
  void PaintFrame(SwapChainPanel& panel, double opacity);
  std::shared_ptr<Platform::Text::TextLayout> LayoutOf(TextBox& box, const std::string& text, float width);

  Graphics::DeviceContext& context_;
  PictureBitmaps pictures_;
  BrushPainter brushes_;
  // A text box's layout, kept while its text and width stay.
  struct BoxLayout {
    std::weak_ptr<Runtime::Object> owner;
    std::string text;
    float width = 0;
    std::shared_ptr<Platform::Text::TextLayout> layout;
  };
  std::unordered_map<const TextBox*, BoxLayout> boxLayouts_;
};

}  // namespace Platform::UI
