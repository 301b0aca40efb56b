#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/detail/SvgStyle.h"

namespace Platform::Graphics {
class DeviceContext;
class SvgDocument;
class SvgElement;
}  // namespace Platform::Graphics

namespace Platform::Graphics::detail::svg {

// One pass of drawing a document into a device context.
class Renderer {
 public:
  Renderer(DeviceContext& context, const SvgDocument& document);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw();

 private:
  // Where an element draws: user space to the context's space, and the viewport that its
  // percentages refer to.
  struct Frame {
    Matrix3x2 toContext;
    SizeF viewport;
    Style style;
    float foldedOpacity = 1;  // of groups too deep to gather, multiplied into the paint
  };

  void DrawElement(const SvgElement& element, const Frame& parent, std::size_t depth);
  using Clip = std::optional<std::vector<std::shared_ptr<const Geometry>>>;
  void DrawShape(const SvgElement& element, const Frame& frame, const Clip& clip);
  // The outlines whose union the style's clip path lets show, in the element's user space; none
  // for no clip or an invalid reference, no outline when nothing may show.
  Clip ClipOf(const Frame& frame);
  const SvgElement* ElementById(std::string_view id);

  DeviceContext& context_;
  const SvgDocument& document_;
  Matrix3x2 base_;
  std::optional<std::unordered_map<std::string_view, const SvgElement*>> ids_;
  std::size_t gathered_ = 0;  // gathering layers open
};

}  // namespace Platform::Graphics::detail::svg
