#include "editor/document/CollageFunctions.h"

#include <cmath>
#include <string>

#include "platform/globalization/NumberText.h"
#include "platform/graphics/SvgPathData.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/shapes/PathGeometry.h"

namespace LumivaPro::Editor {

namespace {

using Platform::Graphics::PointF;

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

class Reader {
 public:
  Reader(std::string_view outline, double width, double height, double margin, double dx, double dy)
      : tokens_(Tokens(outline)), width_(width), height_(height), margin_(margin), dx_(dx), dy_(dy) {}

  bool AtEnd() const { return next_ >= tokens_.size(); }
  std::string_view Take() {
    if (AtEnd()) throw Platform::Runtime::ArgumentOutOfRangeException("outline", "The collage outline ends too early");
    return tokens_[next_++];
  }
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

CollageFunctions::Point CollageFunctions::GetPoint(Point point, double width, double height, double margin, double dx,
                                                   double dy) {
  return {point.X * width - dx + margin, point.Y * height - dy + margin};
}

std::shared_ptr<Platform::UI::PathGeometry> CollageFunctions::CreatePathGeometry(std::string_view outline,
                                                                                 double width, double height,
                                                                                 double margin, double dx, double dy) {
  Reader reader(outline, width, height, margin, dx, dy);
  reader.Take();  // the opening move
  Platform::Graphics::SvgPathData figure;
  figure.MoveTo(reader.TakePoint());
  while (!reader.AtEnd()) {
    const auto token = reader.Take();
    if (token == "E") break;
    if (token == "C2") {
      const PointF first = reader.TakePoint();
      const PointF second = reader.TakePoint();
      figure.CubicTo(first, second, reader.TakePoint());
    } else if (token == "L") {
      figure.LineTo(reader.TakePoint());
    } else {
      // A bare pair: this token is its X.
      const float x = Number(token);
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

}  // namespace LumivaPro::Editor
