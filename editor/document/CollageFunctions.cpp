/*
 * Turns collage cell outlines, given as text or as point lists, into closed path geometries, and
 * assembles those into a layout's thumbnail. Text is cut at blanks into tokens and read once from
 * front to back, each coordinate pair being mapped from unit to view coordinates as it is taken;
 * point lists pass through the same mapping. The geometry builders throw on a bad outline, and the
 * thumbnail catches that cell by cell. No state is kept between calls.
 */
#include "editor/document/CollageFunctions.h"

#include <cmath>
#include <exception>
#include <string>

#include "editor/document/CollageDetail.h"
#include "platform/globalization/NumberText.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/Rectangle.h"
#include "shell/LogManager.h"
#include "shell/extensions/Ext.h"
#include "platform/graphics/SvgPathData.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/shapes/PathGeometry.h"

namespace LumivaPro::Editor {

namespace {

using Platform::Graphics::PointF;

// Runs of blanks give no empty tokens. Only ' ' separates, so a tab or line break stays inside its
// token. The tokens are views into the text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// A parse failure is turned into NaN so that unreadable text and infinite or NaN values leave by
// the same FormatException, which names the token.
float Number(std::string_view token) {
  float value = 0;
  try {
    value = Platform::Globalization::ParseInvariantFloat(token);
  } catch (const Platform::Runtime::Exception&) {
    value = NAN;
  }
  if (!std::isfinite(value))
    throw Platform::Runtime::FormatException("'" + std::string(token) + "' in a collage outline is no finite number");
  return value;
}

// A forward-only cursor over the tokens, with the placement kept beside it so that a point comes
// out already mapped. It holds views, so the outline must live as long as the reader.
class Reader {
 public:
  Reader(std::string_view outline, double width, double height, double margin, double dx, double dy)
      : tokens_(Tokens(outline)), width_(width), height_(height), margin_(margin), dx_(dx), dy_(dy) {}

  bool AtEnd() const { return next_ >= tokens_.size(); }
  std::string_view Take() {
    if (AtEnd()) throw Platform::Runtime::ArgumentOutOfRangeException("outline", "The collage outline ends too early");
    return tokens_[next_++];
  }
  // X is taken before Y in a statement of its own, which fixes the order; a pair cut short throws
  // from the second Take.
  PointF TakePoint() {
    const float x = Number(Take());
    const float y = Number(Take());
    const auto p = CollageFunctions::GetPoint({x, y}, width_, height_, margin_, dx_, dy_);
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
  }

 private:
  std::vector<std::string_view> tokens_;
  std::size_t next_ = 0;
  double width_, height_, margin_, dx_, dy_;
};

}  // namespace

// With width 97.5, dx 0 and margin 1.25, X = 0.5 gives 48.75 + 1.25 = 50.
CollageFunctions::Point CollageFunctions::GetPoint(Point point, double width, double height, double margin, double dx,
                                                   double dy) {
  return {point.X * width - dx + margin, point.Y * height - dy + margin};
}

std::shared_ptr<Platform::UI::PathGeometry> CollageFunctions::CreatePathGeometry(std::string_view outline,
                                                                                 double width, double height,
                                                                                 double margin, double dx, double dy) {
  // At 100 × 50 with no margin or shift, "M 0 0 L 1 0 1 1 E" starts at (0, 0), draws to (100, 0),
  // takes "1 1" as a bare pair to (100, 50) and closes.
  Reader reader(outline, width, height, margin, dx, dy);
  reader.Take();  // the opening move
  Platform::Graphics::SvgPathData figure;
  figure.MoveTo(reader.TakePoint());
  while (!reader.AtEnd()) {
    const auto token = reader.Take();
    // Tokens after "E" are ignored; an outline without it ends with its last token and is closed
    // just the same.
    if (token == "E") break;
    if (token == "C2") {
      // The control points are read into locals because the order in which call arguments are
      // evaluated is unspecified; only the end point is read inside the call.
      const PointF first = reader.TakePoint();
      const PointF second = reader.TakePoint();
      figure.CubicTo(first, second, reader.TakePoint());
    } else if (token == "L") {
      figure.LineTo(reader.TakePoint());
    } else {
      // A bare pair: this token is its X.
      const float x = Number(token);
      // An unknown command has already failed in Number as a format error; an X without its Y
      // fails here as out of range.
      const float y = Number(reader.Take());
      const auto p = GetPoint({x, y}, width, height, margin, dx, dy);
      figure.LineTo({static_cast<float>(p.X), static_cast<float>(p.Y)});
    }
  }
  figure.Close();
  return std::make_shared<Platform::UI::PathGeometry>(std::move(figure));
}

std::shared_ptr<Platform::UI::PathGeometry> CollageFunctions::CreatePathGeometry(const std::vector<Point>& points,
                                                                                 double width, double height,
                                                                                 double margin, double dx, double dy) {
  // Tested first because front() on an empty vector is undefined.
  if (points.empty()) throw Platform::Runtime::ArgumentOutOfRangeException("points", "A collage cell has no points");
  Platform::Graphics::SvgPathData figure;
  const auto at = [&](Point p) {
    const auto q = GetPoint(p, width, height, margin, dx, dy);
    return PointF{static_cast<float>(q.X), static_cast<float>(q.Y)};
  };
  figure.MoveTo(at(points.front()));
  for (const auto& point : points) figure.LineTo(at(point));
  figure.Close();
  return std::make_shared<Platform::UI::PathGeometry>(std::move(figure));
}

// "M 0 0 L 1 1 E M 0 1" gives "M 0 0 L 1 1" and "M 0 1". A closing " E" with no blank after it
// stays in the last piece, where reading stops at it.
std::vector<std::string_view> CollageFunctions::ShapePieces(std::string_view pathStr) {
  constexpr std::string_view separator = " E ";
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto at = pathStr.find(separator, start);
    const auto piece = pathStr.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return pieces;
}

// "M 0 0 L 1 1" has five blanks, hence six tokens, and counts as a cell; "M 0 0" has three and
// does not.
bool CollageFunctions::IsCellPiece(std::string_view piece) {
  // Splitting at single blanks counts empty tokens too, as the catalogue's writer did.
  std::size_t tokens = 1;
  for (char c : piece) tokens += c == ' ' ? 1 : 0;
  return tokens >= 5;
}

std::shared_ptr<Platform::UI::Grid> CollageFunctions::CreateIcon(const CollageDetail& detail, double size) {
  constexpr double stroke = 2.5;
  // The stroke is centred on the outline, so half of it needs room outside. At width 100, unit X =
  // 1 lands on 97.5 + 1.25 = 98.75 and the stroke ends at 100.
  constexpr double margin = stroke / 2;
  double width = size;
  double height = size;
  if (detail.Width != 0 || detail.Height != 0) {
    // A 1600 × 900 layout at size 100 gives k = 0.0625, hence 100 × 56.25.
    const double k = size / std::max<double>(detail.Width, detail.Height);
    width = detail.Width * k;
    height = detail.Height * k;
  }
  auto grid = std::make_shared<Platform::UI::Grid>();
  grid->Width(width);
  grid->Height(height);
  const auto white = std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::White());
  auto frame = std::make_shared<Platform::UI::Rectangle>();
  frame->Fill(white);
  frame->Stroke(white);
  frame->StrokeThickness(stroke);
  grid->Children().Append(frame);

  const std::vector<std::shared_ptr<Platform::UI::Brush>> palette{
      std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::Black())};
  const double areaWidth = width - stroke;
  const double areaHeight = height - stroke;
  std::size_t drawn = 0;
  // The geometry is made inside the try, point conversion included, and before the path exists, so
  // a failing cell adds nothing to the grid and does not advance the palette.
  const auto addCell = [&](auto&& makeGeometry) {
    std::shared_ptr<Platform::UI::PathGeometry> geometry;
    try {
      geometry = makeGeometry();
    } catch (...) {
      LumivaPro::Managers::LogManager::LogError(std::current_exception());
      return;
    }
    auto path = std::make_shared<Platform::UI::Path>();
    path->Stroke(white);
    path->StrokeThickness(stroke);
    path->Fill(palette[drawn % palette.size()]);
    path->Data(std::move(geometry));
    grid->Children().Append(std::move(path));
    ++drawn;
  };
  // Point lists take precedence: when Paths is present, Shapes is not looked at, even if Paths
  // holds no cells.
  if (detail.Paths) {
    for (const auto& cell : *detail.Paths) {
      addCell([&] {
        return CreatePathGeometry(Lumiva::Extensions::Ext::ConvertPoints(cell), areaWidth, areaHeight, margin, 0, 0);
      });
    }
  } else if (detail.Shapes) {
    for (const auto& shape : *detail.Shapes) {
      if (!shape.PathStr) continue;
      for (const auto piece : ShapePieces(*shape.PathStr)) {
        if (!IsCellPiece(piece)) continue;
        addCell([&] { return CreatePathGeometry(piece, areaWidth, areaHeight, margin, 0, 0); });
      }
    }
  }
  return grid;
}

}  // namespace LumivaPro::Editor
