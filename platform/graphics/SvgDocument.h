#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "platform/graphics/SvgElement.h"
#include "platform/graphics/SvgLimits.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

class DeviceContext;

// An SVG document as an editable element tree under a root `svg`, drawn into a device context.
//
// Loading reads XML without expanding entities or fetching anything: a DOCTYPE is ignored, one
// that declares entities is refused. Files beyond SvgLimits are refused. The tree keeps SVG
// elements only: comments, text, descriptive elements (title, desc, metadata) and elements of
// other namespaces are dropped. Failures are GraphicsExceptions: InvalidArgument for a file that
// is not a well-formed SVG document or declares entities, MaximumSizeExceeded past a limit,
// FileNotFound for a file that cannot be opened. One thread at a time.
class SvgDocument final : public Runtime::Object {
 public:
  static constexpr SizeF DefaultViewport{500, 500};

  // A document holding a root `svg` alone.
  static std::shared_ptr<SvgDocument> Create(SizeF viewport = DefaultViewport);
  static std::shared_ptr<SvgDocument> Parse(std::string_view text, SizeF viewport = DefaultViewport);
  // Reads the stream to its end.
  static std::shared_ptr<SvgDocument> Load(std::istream& input, SizeF viewport = DefaultViewport);
  static std::shared_ptr<SvgDocument> LoadFromFile(const std::filesystem::path& path,
                                                   SizeF viewport = DefaultViewport);

  const std::shared_ptr<SvgElement>& Root() const { return root_; }
  // The size, in DIPs, that the root's percentages and its default width and height refer to.
  SizeF ViewportSize() const { return viewport_; }
  void ViewportSize(SizeF value);
  // The first element in document order with that id.
  std::shared_ptr<SvgElement> FindElementById(std::string_view id) const;

  // Draws svg, g, path, polygon, polyline, rect, circle, ellipse and line with their transforms,
  // the root's viewBox, inherited fill and stroke (presentation attributes and style), opacities
  // and clip paths, under the context's transform, blend and antialias mode, between its
  // BeginDraw and EndDraw. Nothing is clipped to the viewport. Leaves the transform as it was.
  void Draw(DeviceContext& context) const;

 private:
  explicit SvgDocument(SizeF viewport);

  SizeF viewport_;
  std::shared_ptr<SvgElement> root_;
};

}  // namespace Platform::Graphics
