#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brushes/SVGPathCommand.h"
#include "platform/threading/Task.h"

namespace Inkora {
class SVGBean;
class SVGNodeBean;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
}
namespace Platform::Graphics {
class SvgElement;
}

namespace Inkor::Svg {

// Reads the shapes of an SVG file into the engine's vector model: the root's size, groups, paths
// with their fill, stroke and opacity, the path commands M L H V C S Z in both cases, and linear
// and radial gradients with their stops and matrix; everything else is walked and ignored. Files
// come from catalogues and the network: the document is read within the SVG limits (size,
// elements, depth, no entities, nothing fetched), and anything malformed fails the whole parse.
// One parser reads one file at a time: the current point carries from path to path.
class SvgParser {
 public:
  static constexpr std::int16_t pixelsPerInch = 120;

  // The picture of the file; a file that cannot be read, a refused document, a root that is not
  // "svg" ("file not svg") or a malformed number fails, and no picture is given.
  Platform::Threading::Task<std::shared_ptr<Inkora::SVGBean>> ParseSvgFile(std::shared_ptr<Lumiva::IO::VFile> file);
  // The same for a document's text.
  std::shared_ptr<Inkora::SVGBean> ParseSvgText(std::string_view text);

  // "300px" and "300.7px" read 300, "2inch" 240, a missing or bare "300" 0; "2.5inch" fails.
  static std::int32_t GetSizeComponent(const Platform::Graphics::SvgElement& element, std::string_view name);

  // The "d" text of the last path read.
  const std::string& PathData() const { return pathData_; }

 private:
  void GetSvgSize(const Platform::Graphics::SvgElement& root);
  void parseSvgDom(const std::shared_ptr<Platform::Graphics::SvgElement>& root);
  void ReadG(const Platform::Graphics::SvgElement& element);
  void ReadPath(const Platform::Graphics::SvgElement& element);
  void ReadCommands(Inkora::SVGNodeBean& node, std::string_view data);
  void ReadGrad(const Platform::Graphics::SvgElement& element, std::int32_t type);
  void KeepLastPathData();

  std::shared_ptr<Inkora::SVGBean> svgBean_;
  // Never changed: a path without "opacity" is opaque.
  std::int32_t currentGroupOpacity_ = 255;
  float currentOpacity_ = 255.0F;
  float oldx_ = 0, oldy_ = 0;
  std::string pathData_;
  // The "d" text of the last path read so far, in the document being read: copied into
  // pathData_ once, when the walk ends.
  std::optional<std::string_view> lastPathData_;
  // The commands of the path being read, handed to its shape at once; kept to reuse its room.
  std::vector<Inkora::SVGPathCommand> pathCommands_;
};

}  // namespace Inkor::Svg
