/*
 * Covers collage layouts from their JSON records, through the cutting of shape strings into
 * pieces, to the icon drawn from a layout: a grid with a frame rectangle and a path for each cell
 * that could be drawn. The icon tests need the workspace fixture, because a bad cell is reported
 * through its log and not by an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "WorkspaceTestSupport.h"
#include "editor/document/CollageCategory.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFunctions.h"
#include "platform/json/Json.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "platform/ui/shapes/Rectangle.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

TEST(CollageRecordsTest, ACategoryReadsItsLayoutsByExactKeysAndAbsentMembersKeepDefaults) {
  // Keys match by exact case: "width" fills the layout's width and the stray "Width" of 99 is
  // ignored, while inside "size" the capitalised keys are the right ones. The second item has
  // shapes alone, so it shows what missing members become.
  const auto category = Platform::Json::Deserialize<CollageCategory>(R"({
    "name": "Basic", "category": "basic",
    "items": [
      {"cell_count": 2, "layout_name": "Grid", "width": 2, "height": 1, "shape_border_width": 4,
       "paths": ["0,0 0.5,0 0.5,1 0,1", "0.5,0 1,0 1,1 0.5,1"], "size": {"Width": 1080, "Height": 540},
       "Width": 99, "controls": ["a"], "visibility": ["b"], "ratio": 0.5, "frame": 3},
      {"shapes": [{"path_str": "M 0 0 1 1 E M 0 1 1 0", "gravity_center": "g", "placement": "p", "scale": "s"}]}
    ]})");
  ASSERT_TRUE(category && category->Details);
  EXPECT_EQ(category->name, "Basic");
  EXPECT_EQ(category->Category, "basic");
  ASSERT_EQ(category->Details->size(), 2U);
  const auto& grid = *(*category->Details)[0];
  EXPECT_EQ(grid.CellCount, 2);
  EXPECT_EQ(grid.LayoutName, "Grid");
  EXPECT_EQ(grid.Width, 2.0F);  // "Width" is no key of a layout
  EXPECT_EQ(grid.Height, 1.0F);
  EXPECT_EQ(grid.ShapeBorderWidth, 4);
  EXPECT_EQ(grid.Frame, 3);
  EXPECT_EQ(grid.Ratio, 0.5F);
  ASSERT_TRUE(grid.Paths);
  EXPECT_EQ(grid.Paths->size(), 2U);
  EXPECT_EQ(grid.ItemSize, CanvasSize(1080, 540));
  EXPECT_FALSE(grid.Shapes);
  const auto& shaped = *(*category->Details)[1];
  EXPECT_FALSE(shaped.Paths);
  EXPECT_FALSE(shaped.ItemSize);
  EXPECT_FALSE(shaped.LayoutName);
  EXPECT_EQ(shaped.Width, 0.0F);
  ASSERT_TRUE(shaped.Shapes);
  EXPECT_EQ((*shaped.Shapes)[0].PathStr, "M 0 0 1 1 E M 0 1 1 0");
  EXPECT_EQ((*shaped.Shapes)[0].GravityCenter, "g");
}

TEST(CollageRecordsTest, ShapePiecesSplitAtTheSeparatorAndShortPiecesAreNoCells) {
  // The separator is an E with a space on both sides. The doubled E therefore leaves an empty
  // piece, and the last E, with nothing after it, separates nothing.
  const auto pieces = CollageFunctions::ShapePieces("M 0 0 1 1 E  E M 0 1 1 0 E");
  ASSERT_EQ(pieces.size(), 2U);  // the empty piece between the two separators is dropped
  EXPECT_EQ(pieces[0], "M 0 0 1 1");
  EXPECT_EQ(pieces[1], "M 0 1 1 0 E");  // a trailing " E" stays with its piece
  EXPECT_TRUE(CollageFunctions::IsCellPiece(pieces[0]));
  // The token count decides: M 0 0 1 1 has five tokens and passes, M 0 0 1 has four and does not.
  EXPECT_FALSE(CollageFunctions::IsCellPiece("M 0 0 1"));
  EXPECT_FALSE(CollageFunctions::IsCellPiece("E"));
}

// Keeps the path children in child order and skips the frame, so the size of the result is the
// number of cells drawn.
std::vector<std::shared_ptr<Platform::UI::Path>> IconCells(const Platform::UI::Grid& icon) {
  std::vector<std::shared_ptr<Platform::UI::Path>> cells;
  for (const auto& child : icon.Children())
    if (auto path = std::dynamic_pointer_cast<Platform::UI::Path>(child)) cells.push_back(path);
  return cells;
}

std::string Outline(const Platform::UI::Path& cell) {
  return std::dynamic_pointer_cast<Platform::UI::PathGeometry>(cell.Data())->Figures().ToString();
}

class CollageIconTest : public WorkspaceTest {};

TEST_F(CollageIconTest, ALayoutIsDrawnAtItsAspectRatioInsideTheFrame) {
  CollageDetail wide;
  wide.Width = 2;
  wide.Height = 1;
  wide.Paths = std::vector<std::string>{"0.5,0.5 1,0.5 1,1"};
  const auto icon = CollageFunctions::CreateIcon(wide, 100);
  EXPECT_EQ(icon->Width(), 100);
  // The longer side takes the full 100 and the other follows the ratio: 100 × 1 / 2 = 50.
  EXPECT_EQ(icon->Height(), 50);
  ASSERT_EQ(icon->Children().Size(), 2U);
  const auto frame = std::dynamic_pointer_cast<Platform::UI::Rectangle>(icon->Children().GetAt(0));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->StrokeThickness(), 2.5);
  const auto cells = IconCells(*icon);
  ASSERT_EQ(cells.size(), 1U);
  // The drawing area is 97.5 × 47.5 inset by 1.25: (0.5, 0.5) lands on the icon's centre.
  EXPECT_EQ(Outline(*cells[0]), "M50 25 L50 25 L98.75 25 L98.75 48.75 Z");

  CollageDetail square;
  square.Shapes = std::vector<Shape>{Shape{std::nullopt, "M 0 0 1 0 1 1 E M 0 0 1", std::nullopt, std::nullopt}};
  const auto squareIcon = CollageFunctions::CreateIcon(square, 100);
  EXPECT_EQ(squareIcon->Width(), 100);
  EXPECT_EQ(squareIcon->Height(), 100);
  EXPECT_EQ(IconCells(*squareIcon).size(), 1U);  // the four-token piece is no cell
}

TEST_F(CollageIconTest, AMalformedCellIsLeftOutAndLoggedAndTheOthersAreDrawn) {
  CollageDetail detail;
  // x is no number and 1e999 overflows, so two of the four cells drop out.
  detail.Paths = std::vector<std::string>{"0,0 1,0 1,1", "x,1", "1e999,0.5", "0,0 0,1 1,1"};
  const auto icon = CollageFunctions::CreateIcon(detail, 100);
  EXPECT_EQ(IconCells(*icon).size(), 2U);
  CollageDetail shapes;
  // M 0 0 L 1 has the five tokens of a cell piece but fails on the L, which makes it the third
  // logged record.
  shapes.Shapes = std::vector<Shape>{Shape{std::nullopt, "M 0 0 L 1 E M 0 0 1 1 1 0", std::nullopt, std::nullopt}};
  EXPECT_EQ(IconCells(*CollageFunctions::CreateIcon(shapes, 100)).size(), 1U);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log->records.size(), 3U);
  for (const auto& record : log->records) EXPECT_EQ(record.rfind("crash:", 0), 0U) << record;
}

}  // namespace
