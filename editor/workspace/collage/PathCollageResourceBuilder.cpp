/*
 * Builds collage cells from polygon outlines. CreateGroupResource reads all outlines into _path,
 * then makes and generates the cells one at a time. For the three named layouts
 * CalculatePositionAndScale leaves its results in _position, _center and _zoom, which are copied
 * into the cell's settings straight away. As these fields belong to the builder, two runs on one
 * instance must not overlap.
 */
#include "editor/workspace/collage/PathCollageResourceBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "editor/document/CanvasValues.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

namespace {

Platform::Runtime::GlobalSlot<PathCollageResourceBuilder::RandomSource> g_collageShiftRandom;

int CollageShift() {
  constexpr int bound = 40;
  // A supplied source takes the bound as exclusive, while the distribution below includes both its
  // ends, hence bound - 1. Both therefore stand for 0 to 39.
  if (const auto source = g_collageShiftRandom.Get()) return source(bound);
  std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, bound - 1)(generator);
}

std::vector<PathCollageResourceBuilder::Point> CollageCellPoints(const std::string& text) {
  auto points = Lumiva::Extensions::Ext::ConvertPoints(text);
  for (const auto& point : points) {
    // A NaN or an infinity would otherwise carry through the box arithmetic into the cell's
    // position.
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
      throw Platform::Runtime::FormatException("The collage cell '" + text + "' holds a number that is not finite");
  }
  return points;
}

std::string CollagePairText(PathCollageResourceBuilder::Point point) {
  using Platform::Globalization::InvariantNumberText;
  // Invariant text keeps the user's locale out of the setting; the point {0.5, 0.5} becomes "0.5
  // 0.5".
  return InvariantNumberText(point.X) + " " + InvariantNumberText(point.Y);
}

}  // namespace

std::vector<std::vector<PathCollageResourceBuilder::Point>> PathCollageResourceBuilder::ReadCells(
    const CollageDetail& detail) {
  std::vector<std::vector<Point>> cells;
  // A layout without Paths gives an empty list and no error, so no cell is generated for it.
  if (detail.Paths) {
    for (const auto& text : *detail.Paths) cells.push_back(CollageCellPoints(text));
  }
  return cells;
}

// The slot is shared by all builders, so a source set here also affects those that already exist.
void PathCollageResourceBuilder::Random(RandomSource source) { g_collageShiftRandom.Set(std::move(source)); }

Platform::Threading::Task<> PathCollageResourceBuilder::CreateGroupResource(std::shared_ptr<CollageDetail> detail) {
  using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
  if (!detail) throw Platform::Runtime::ArgumentNullException("detail");
  CheckReady(*detail);
  // Kept in the field because "Broken" layouts look up a cell's outline by its number later on.
  _path = ReadCells(*detail);
  const std::string layout = detail->LayoutName.value_or("");
  // A layout with another name, or with none, gets cells with a frame path but no zoom, position,
  // centre or blur.
  const bool offsets = layout == "Horizontal" || layout == "Vertical" || layout == "Broken";
  int number = 1;
  for (const auto& points : _path) {
    auto cell = MakeCell(*detail, number);
    cell->CollageFramePath = std::make_shared<std::vector<Point>>(points);
    if (offsets) {
      const int blur = layout == "Broken" ? 0 : 50;
      CalculatePositionAndScale(layout, number);
      ++number;
      auto& settings = *cell->ResourceInitialSettings;
      settings.Item(ResourceSettings::Zoom, _zoom);
      settings.Item("Position", CollagePairText(_position));
      settings.Item("Center", CollagePairText(_center));
      // The number has already moved on to the next cell, so this test holds for the even cells:
      // in a "Vertical" layout cells 1, 2, 3 and 4 get blur 0, 50, 0 and 50.
      settings.Item(ResourceSettings::Blur, number % 2 == 1 ? blur : 0);
    }
    co_await Generate(std::move(cell));
  }
}

void PathCollageResourceBuilder::CalculatePositionAndScale(std::string_view layoutName, int number) {
  _center = {0.5, 0.5};
  if (layoutName == "Broken") {
    static constexpr std::array<float, 9> zooms{40, 20, 0, -20, -30, -45, -75, -70, -65};
    // Cell numbers start at 1 and the table has nine entries. From the tenth cell on, _position
    // and _zoom are left as they were.
    if (number < 1 || number > static_cast<int>(zooms.size()) || number > static_cast<int>(_path.size())) return;
    const auto& points = _path[static_cast<std::size_t>(number - 1)];
    if (points.empty()) return;
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.X < b.X; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.Y < b.Y; });
    const double cx = (maxX->X - minX->X) / 2 + minX->X;
    const double cy = (maxY->Y - minY->Y) / 2 + minY->Y;
    const CanvasSize board = CanvasValues::ActualSizeOr(SpritesModel()->DrawingServices()->SwapChainCurrentSize());
    // Outline points are fractions of the board, and the position is measured from the board's
    // middle. On a board 800 wide, a box from X 0.5 to 1 has cx 0.75, which gives 800 * 0.75 - 400
    // = 200.
    _position = {board.Width * cx - board.Width / 2.0, board.Height * cy - board.Height / 2.0};
    _zoom = zooms[static_cast<std::size_t>(number - 1)];
    return;
  }
  // One draw serves as both zoom and shift, so the two are equal in size. With a draw of 12, cell
  // 1 of a "Vertical" layout gets zoom 12 and position (0, 12); the same draw for cell 2 gives (0,
  // -12).
  const int r = CollageShift();
  _zoom = static_cast<float>(r);
  const bool odd = number % 2 == 1;
  if (layoutName == "Vertical") _position = {0, static_cast<double>(odd ? r : -r)};
  else if (layoutName == "Horizontal") _position = {static_cast<double>(odd ? r : -r), 0};
}

}  // namespace LumivaPro::Editor
