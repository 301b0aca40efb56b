/*
 * Turns SVG text into a bean holding the picture's size, its nodes and its gradients. The text is
 * parsed into an element tree, the root gives the size, and a walk over the tree adds a node for a
 * group or path and a gradient for a gradient element; a path's data goes through StringIterator
 * and comes out as absolute drawing commands. The bean under construction, the pen position and
 * the command buffer are members that these steps share, so one parser works on one document at a
 * time. Malformed numbers end the parse with an exception.
 */
#include "editor/document/SvgParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "editor/document/StringIterator.h"
#include "editor/document/XAtrExt.h"
#include "engine/brushes/SVGBean.h"
#include "engine/brushes/SVGGradient.h"
#include "engine/brushes/SVGNodeBean.h"
#include "engine/brushes/SVGPathCommand.h"
#include "foundation/io/VFile.h"
#include "foundation/io/VFileJson.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/graphics/SvgElement.h"
#include "platform/graphics/SvgLimits.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/Stream.h"

namespace Inkor::Svg {

namespace {

using Platform::Graphics::SvgElement;

// The trimmed text after `name` in a style, wherever it stands; none when it is not there.
std::optional<std::string_view> Declaration(std::string_view style, std::string_view name) {
  // The colon in `name` matters: "stroke:" does not match inside "stroke-width:2". The result runs
  // to the end of the style, so "fill:#fff;stroke:#000" gives "#fff;stroke:#000" for "fill:" and
  // callers have to cut it themselves.
  const auto at = style.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  return XAtrExt::Trim(style.substr(at + name.size()));
}

// Cut at the first ";" that is not the first character.
std::string_view CutAtSemicolon(std::string_view text) {
  const auto at = text.find(';');
  return at != std::string_view::npos && at >= 1 ? text.substr(0, at) : text;
}

// Keeps the 32 bits and only changes the sign's meaning: 0xFF000000 becomes -16777216.
std::int32_t Color(std::uint32_t value) { return static_cast<std::int32_t>(value); }

std::int32_t OpacityOf(std::string_view text) {
  const float opacity = XAtrExt::Float(text, "opacity");
  return Platform::Runtime::CheckedTruncate<std::int32_t>(opacity * 255.0F,
                                                          Platform::Runtime::TruncatedArgument{"opacity"});
}

// A whole number, invariant, within 32 bits; anything else is a format error.
std::int32_t WholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end is compared too; otherwise
  // "12.5" or "12a" would pass as 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' is no whole number");
  return value;
}

// The stream's text, refused before it is read when it is past the size limit; the stream is
// closed however the reading ends.
std::string ReadLimited(const std::shared_ptr<Platform::Storage::Stream>& stream) {
  if (stream->Size() > Platform::Graphics::SvgLimits::InputBytes) {
    // ReadText is not reached on this path, so the stream has to be closed before the throw.
    stream->Close();
    throw Platform::Runtime::FormatException("The SVG file is larger than the " +
                                             std::to_string(Platform::Graphics::SvgLimits::InputBytes) +
                                             " bytes a file may have");
  }
  return Lumiva::IO::VFileJson::ReadText(stream);
}

}  // namespace

// Resumes on this parser once the file is open, so the parser must outlive the task. The text
// stays in a local because ParseSvgText takes only a view of it.
Platform::Threading::Task<std::shared_ptr<Inkora::SVGBean>> SvgParser::ParseSvgFile(
    std::shared_ptr<Lumiva::IO::VFile> file) {
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  const auto stream = co_await file->OpenAsync();
  const std::string text = ReadLimited(stream);
  co_return ParseSvgText(text);
}

std::shared_ptr<Inkora::SVGBean> SvgParser::ParseSvgText(std::string_view text) {
  // Comes before any member is touched: text that fails to parse here leaves the parser's state as
  // it was.
  const auto document = Platform::Graphics::SvgDocument::Parse(text);
  svgBean_ = std::make_shared<Inkora::SVGBean>();
  lastPathData_.reset();
  try {
    GetSvgSize(*document->Root());
    parseSvgDom(document->Root());
  } catch (...) {
    // Also done on failure, so that pathData_ then holds the data of the last path reached, which
    // may be the one that failed.
    KeepLastPathData();
    throw;
  }
  KeepLastPathData();
  // Hands the bean over and empties the member, so the parser keeps no hold on a finished result.
  return std::exchange(svgBean_, nullptr);
}

// Copies the last path's data once per parse instead of once per path. Both calls run while
// ParseSvgText still holds the document. A document without a path leaves pathData_ unchanged.
void SvgParser::KeepLastPathData() {
  if (lastPathData_) pathData_.assign(*std::exchange(lastPathData_, std::nullopt));
}

// Needs svgBean_ to exist already. The root's tag only has to contain "svg", so a prefixed
// "svg:svg" is accepted as well.
void SvgParser::GetSvgSize(const SvgElement& root) {
  if (root.TagName().find("svg") == std::string::npos) throw Platform::Runtime::Exception("file not svg");
  svgBean_->Width(static_cast<float>(GetSizeComponent(root, "width")));
  svgBean_->Height(static_cast<float>(GetSizeComponent(root, "height")));
}

// Gives whole pixels: "120.75px" is cut at the point to 120, while "2inch" gives twice
// pixelsPerInch. Inches must be whole, so "1.5inch" is a format error. A missing attribute gives
// 0.
std::int32_t SvgParser::GetSizeComponent(const SvgElement& element, std::string_view name) {
  const auto value = element.GetString(name);
  if (!value) return 0;
  const std::string_view text = *value;
  if (const auto px = text.find("px"); px != std::string_view::npos) {
    auto number = text.substr(0, px);
    number = number.substr(0, number.find('.'));
    return WholeNumber(number);
  }
  if (const auto inch = text.find("inch"); inch != std::string_view::npos) {
    const auto inches = WholeNumber(text.substr(0, inch));
    return Platform::Runtime::CheckedTruncate<std::int32_t>(static_cast<double>(inches) * pixelsPerInch,
                                                            Platform::Runtime::TruncatedArgument{name});
  }
  return 0;
}

void SvgParser::parseSvgDom(const std::shared_ptr<SvgElement>& root) {
  // Depth first in document order, without recursion: the document keeps its own depth limit.
  std::vector<std::shared_ptr<SvgElement>> pending{root};
  while (!pending.empty()) {
    // Moved out before the pop, so this local keeps the element and its child list alive while the
    // pushes below may reallocate the vector.
    const auto element = std::move(pending.back());
    pending.pop_back();
    const auto& name = element->TagName();
    if (name == "g") {
      ReadG(*element);
    } else if (name == "path") {
      ReadPath(*element);
    } else if (name == "radialGradient") {
      ReadGrad(*element, Inkora::SVGGradient::Radial);
    } else if (name == "linearGradient") {
      ReadGrad(*element, Inkora::SVGGradient::Linear);
    }
    // Pushed last child first, because the stack gives back the newest entry: children a, b, c go
    // in as c, b, a and are read as a, b, c. Elements of other names are still descended into,
    // which is how gradients inside a "defs" are found. Stops are left out since ReadGrad reads
    // them from their gradient.
    const auto& children = element->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      if ((*child)->TagName() != "#text" && (*child)->TagName() != "stop") pending.push_back(*child);
  }
}

// A group becomes a node of its own without path commands, added ahead of its children's nodes
// because the walk visits the parent first. A fill that is neither "#…" nor "none" leaves the
// node's initial colour.
void SvgParser::ReadG(const SvgElement& element) {
  auto node = std::make_shared<Inkora::SVGNodeBean>();
  const auto style = XAtrExt::stringValue(element, "style");
  if (const auto fill = Declaration(style, "fill:")) {
    if (XAtrExt::StartsWith(*fill, "#")) node->FillColor(Color(XAtrExt::HexToUInt(CutAtSemicolon(*fill))));
    else if (XAtrExt::StartsWith(*fill, "none")) node->FillColor(0);
  }
  const auto opacity = XAtrExt::stringValue(element, "opacity");
  node->Opacity(opacity.empty() ? 255 : OpacityOf(opacity));
  svgBean_->AddNode(node);
}

void SvgParser::ReadPath(const SvgElement& element) {
  auto node = std::make_shared<Inkora::SVGNodeBean>();
  const auto opacity = XAtrExt::stringValue(element, "opacity");
  node->Opacity(opacity.empty() ? currentGroupOpacity_ : OpacityOf(opacity));

  const auto style = XAtrExt::stringValue(element, "style");
  // Remembers that a stroke colour was given, in the style or as an attribute, for the default
  // width below.
  bool stroked = false;
  if (const auto stroke = Declaration(style, "stroke:")) {
    stroked = true;
    node->StrokeColor(Color(XAtrExt::HexToUInt(CutAtSemicolon(*stroke))));
  }
  if (const auto fill = Declaration(style, "fill:")) {
    if (XAtrExt::StartsWith(*fill, "#")) {
      node->FillColor(Color(XAtrExt::HexToUInt(CutAtSemicolon(*fill))));
    } else if (XAtrExt::StartsWith(*fill, "none")) {
      node->FillColor(0);
    } else if (XAtrExt::StartsWith(*fill, "url(#")) {
      // Skips the five characters of "url(#" and stops at the bracket: "url(#sky);stroke:#000"
      // gives "sky". Only the id is stored, so the gradient may be defined later in the document
      // than the path.
      const auto id = fill->substr(5);
      node->GradientID(std::string(id.substr(0, id.find(')'))));
    }
  }
  const auto fill = XAtrExt::stringValue(element, "fill");
  // The attribute form of the same reference; a url that does not start with "#" sets no gradient.
  if (const auto url = fill.find("url("); url != std::string_view::npos) {
    auto reference = fill.substr(url + 4);
    reference = reference.substr(0, reference.find(')'));
    if (XAtrExt::StartsWith(reference, "#")) node->GradientID(std::string(reference.substr(1)));
  }
  const auto strokeAttribute = XAtrExt::Trim(XAtrExt::stringValue(element, "stroke"));
  if (!strokeAttribute.empty()) {
    stroked = true;
    node->StrokeColor(Color(XAtrExt::HexToUInt(strokeAttribute)));
  }
  const auto widthText = XAtrExt::stringValue(element, "stroke-width");
  if (const auto width = XAtrExt::Trim(widthText); !width.empty()) {
    node->StrokeWidth(XAtrExt::Float(width, "stroke-width"));
  } else if (stroked) {
    // A stroke colour without a width is drawn 1 wide; with neither, the node's initial width
    // stays.
    node->StrokeWidth(1.0F);
  }
  const auto capText = XAtrExt::stringValue(element, "stroke-linecap");
  const auto cap = XAtrExt::Trim(capText);
  // Caps and joins are stored as numbers; any other text leaves the node's initial style.
  if (cap == "round") node->StrokeCapStyle(2);
  else if (cap == "butt") node->StrokeCapStyle(0);
  else if (cap == "square") node->StrokeCapStyle(1);
  const auto joinText = XAtrExt::stringValue(element, "stroke-linejoin");
  const auto join = XAtrExt::Trim(joinText);
  if (join == "round") node->StrokeJoinStyle(2);
  else if (join == "miter") node->StrokeJoinStyle(0);
  else if (join == "bevel") node->StrokeJoinStyle(1);

  // Set before the commands are read, so that a path whose data fails is the one KeepLastPathData
  // copies.
  lastPathData_ = XAtrExt::stringValue(element, "d");
  ReadCommands(*node, *lastPathData_);
  svgBean_->AddNode(node);
}

void SvgParser::ReadCommands(Inkora::SVGNodeBean& node, std::string_view data) {
  using Command = Inkora::SVGPathCommand;
  StringIterator commands(data, "MmLlHhVvCcSsZz", " ,");
  // Emptied rather than replaced, so the buffer's capacity serves the next path.
  pathCommands_.clear();
  std::size_t read = 0;
  char last = 0;
  // The count is tested first, so at the limit no further command is read and the rest of the data
  // is ignored.
  while (read < Platform::Graphics::SvgLimits::ListItems && commands.Next()) {
    ++read;
    const char letter = commands.Letter();
    last = letter;
    const auto p = commands.Numbers();
    const bool relative = letter >= 'a' && letter <= 'z';
    const char upper = relative ? static_cast<char>(letter - 'a' + 'A') : letter;
    // The closing 2 stands for M and L.
    const std::size_t needed = upper == 'C' ? 6 : upper == 'S' ? 4 : upper == 'H' || upper == 'V' ? 1 : upper == 'Z' ? 0 : 2;
    // Has to come before the switch, which indexes the numbers without checking.
    if (p.size() < needed)
      throw Platform::Runtime::FormatException(std::string("The path command ") + letter + " has too few numbers");
    // Taken before the switch moves the pen, so every point of a command is measured from where
    // the command began. With the pen at (10, 10), "l5 -3" leads to (15, 7) and "L5 -3" to (5,
    // -3).
    const float ox = relative ? oldx_ : 0;
    const float oy = relative ? oldy_ : 0;
    Command command;
    switch (upper) {
      case 'M':
      case 'L':
        oldx_ = ox + p[0];
        oldy_ = oy + p[1];
        command = {upper == 'M' ? Command::BeginFigure : Command::Line, oldx_, oldy_};
        break;
      case 'H':
        oldx_ = ox + p[0];
        // The pen supplies the coordinate the command leaves out, here y and for V the x.
        command = {Command::Line, oldx_, oldy_};
        break;
      case 'V':
        oldy_ = oy + p[0];
        command = {Command::Line, oldx_, oldy_};
        break;
      case 'C':
        // Control points are offset like the end point: from (20, 0), "c0 10 10 10 10 0" gives
        // controls (20, 10) and (30, 10) and the end (30, 0).
        command = {Command::Cubic, ox + p[0], oy + p[1], ox + p[2], oy + p[3], ox + p[4], oy + p[5]};
        oldx_ = ox + p[4];
        oldy_ = oy + p[5];
        break;
      case 'S':
        command = {Command::Quadratic, ox + p[0], oy + p[1], ox + p[2], oy + p[3]};
        oldx_ = ox + p[2];
        oldy_ = oy + p[3];
        break;
      default:
        // Only Z and z get here, since the iterator stops at no letter outside the list it was
        // given.
        command = {Command::EndClosed};
        break;
    }
    pathCommands_.push_back(command);
  }
  // Data that does not finish with a close gets an open end: "M0 0L5 5" gives BeginFigure, Line,
  // EndOpen. Data without commands gets none.
  if (read > 0 && last != 'z' && last != 'Z') pathCommands_.push_back({Command::EndOpen});
  node.AddNodeCommands(pathCommands_);
}

void SvgParser::ReadGrad(const SvgElement& element, std::int32_t type) {
  auto gradient = std::make_shared<Inkora::SVGGradient>();
  gradient->GradientType(type);
  if (type == Inkora::SVGGradient::Linear) {
    gradient->StartX(XAtrExt::floatValue(element, "x1"));
    gradient->StartY(XAtrExt::floatValue(element, "y1"));
    gradient->EndX(XAtrExt::floatValue(element, "x2"));
    gradient->EndY(XAtrExt::floatValue(element, "y2"));
  } else {
    gradient->StartX(XAtrExt::floatValue(element, "cx"));
    gradient->StartY(XAtrExt::floatValue(element, "cy"));
    gradient->Radius(XAtrExt::floatValue(element, "r"));
  }
  for (const auto& stop : element.Children()) {
    // Any child other than text is read as a stop.
    if (stop->TagName() == "#text") continue;
    const float offset = XAtrExt::floatValue(*stop, "offset");
    const auto style = XAtrExt::stringValue(*stop, "style");
    std::uint32_t color = 0;
    if (const auto stopColor = Declaration(style, "stop-color:")) color = XAtrExt::HexToUInt(CutAtSemicolon(*stopColor));
    if (const auto stopOpacity = Declaration(style, "stop-opacity:")) {
      const float opacity = XAtrExt::Float(XAtrExt::Trim(CutAtSemicolon(*stopOpacity)), "stop-opacity");
      // Clamped before it becomes the top byte: 2 is opaque, not a wrapped byte.
      const auto alpha = static_cast<std::uint32_t>(std::clamp(std::round(opacity * 255.0F), 0.0F, 255.0F));
      // The mask clears the colour's own top byte, whose bits would otherwise survive the OR. At
      // opacity 0.5, 127.5 rounds to 128, so 0xFFFF0000 becomes 0x80FF0000. Without a stop-opacity
      // the colour keeps the alpha it was read with.
      color = (color & 0x00FFFFFFU) | (alpha << 24);
    }
    gradient->SetAt(offset, Color(color));
  }
  const auto transform = XAtrExt::stringValue(element, "gradientTransform");
  if (const auto matrix = transform.find("matrix("); matrix != std::string_view::npos) {
    const std::string_view rest = transform.substr(matrix + 7);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size() && parts.size() < 6; ++i) {
      // The end of the text also closes a part, so a sixth number counts even without its bracket.
      if (i == rest.size() || rest[i] == ' ' || rest[i] == ',' || rest[i] == ')') {
        parts.push_back(rest.substr(start, i - start));
        start = i + 1;
      }
    }
    if (parts.size() < 6)
      throw Platform::Runtime::FormatException("The gradient matrix '" + std::string(transform) + "' is cut short");
    // Reached only with six parts, added in the order written.
    for (const auto part : parts) gradient->AddTransfMatrixElement(XAtrExt::Float(part, "gradientTransform"));
  }
  // Filed under the id that a path's GradientID refers to, and only after the stops and matrix
  // were read without error.
  svgBean_->AddGradient(gradient, std::string(XAtrExt::stringValue(element, "id")));
}

}  // namespace Inkor::Svg
