#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/ui/rendering/BrushPainter.h"
#include "platform/ui/core/CornerRadius.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/core/Thickness.h"

namespace Platform::Graphics {
class CoverageMask;
class Geometry;
}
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
  // With `keepsCoverage`, texts and shapes in solid colours are drawn through coverage masks
  // kept between frames: they come out the same through any clip on whole pixels, and draw
  // again without rasterising until they change.
  explicit ElementPainter(Graphics::DeviceContext& context, bool keepsCoverage = false);
  ~ElementPainter();
  // After each frame: lets go of the masks of elements gone or not drawn for a while.
  void EndFrame();
  std::size_t CoverageBytes() const { return coverageBytes_; }

  // `backdrop` draws what lies below the element over given target pixels, for brushes that
  // blur it; without one they draw nothing.
  void Paint(UIElement& element, double opacity, const BackdropSource* backdrop = nullptr);
  // Whether a clip on whole device pixels leaves each pixel of the element's own drawing as it
  // is: solid fills of rectangles on whole device pixels, under `transform` and the context's DPI,
  // and drawings made through coverage masks.
  bool ClipInvariant(const UIElement& element, const Graphics::Matrix3x2& transform,
                     const Graphics::DeviceContext& dc) const;
  // Whether the element's own drawing overlaps itself, so that a translucent one must be drawn
  // as one group.
  static bool OverlapsItself(const UIElement& element);
  // How far (view pixels) the element's own drawing may reach beyond its bounds.
  static double Overhang(const UIElement& element);
  // How far (view pixels) around its bounds the element reads what lies below it; negative when
  // it reads nothing.
  static double BackdropReach(const UIElement& element);
  // Whether a painter that keeps coverage draws all of the element through masks.
  static bool DrawsThroughMasks(const UIElement& element);

 private:
  void PaintFrame(const Brush* background, const Brush* border, Size size, Thickness thickness,
                  const CornerRadius& radius, double opacity);
  void PaintShape(Shape& shape, double opacity);
  void PaintImage(Image& image, double opacity);
  void PaintText(TextBlock& text, double opacity);
  void PaintTextBox(TextBox& box, double opacity);
  void PaintFrame(SwapChainPanel& panel, double opacity);
  std::shared_ptr<Platform::Text::TextLayout> LayoutOf(TextBox& box, const std::string& text, float width);
  // The element's kept masks, emptied when it or its layout is not the one they were made for.
  struct Coverage;
  class CoverageTextRenderer;
  Coverage& KeptFor(UIElement& element, const std::shared_ptr<const Platform::Text::TextLayout>& layout);
  // The mask in `slot` for `geometry` filled (or stroked `strokeWidth` wide), made anew when it
  // does not match.
  std::shared_ptr<Graphics::CoverageMask> MaskIn(Coverage& kept, std::size_t slot, const Graphics::Geometry& geometry,
                                                 float strokeWidth);
  // Keeps `mask` in `slot` if the budget has room; whether it did.
  bool Keep(Coverage& kept, std::size_t slot, std::shared_ptr<Graphics::CoverageMask> mask);
  void PaintTextThroughMasks(TextBlock& text, const std::shared_ptr<const Platform::Text::TextLayout>& layout,
                             const Graphics::Brush& paint);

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
  struct Coverage {
    std::weak_ptr<Runtime::Object> owner;
    std::weak_ptr<const Platform::Text::TextLayout> layout;
    std::vector<std::shared_ptr<Graphics::CoverageMask>> masks;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;  // the last frame it was drawn in
    bool whole = false;       // a text's masks, all of them
  };
  const bool keepsCoverage_;
  std::unordered_map<const UIElement*, Coverage> coverage_;
  std::size_t coverageBytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace Platform::UI
