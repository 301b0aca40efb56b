/*
 * Checks which of an item's two addresses is chosen for a download. The choice rests on the
 * board's size in pixels, which is its size in view units divided by the static scale, and falls
 * back to the other address when the preferred one is missing or empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/document/CanvasValues.h"
#include "editor/workspace/categories/Detail.h"
#include "tests/support/GlobalSlots.h"

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::CanvasValues;

namespace {

struct DownloadCase {
  const char* name;
  std::optional<CanvasSize> board;  // view units; none before the first fit
  float scale;
  std::optional<std::string> small, large;
  std::optional<std::string> expected;
};

class ItemDownloadUrlTest : public ::testing::TestWithParam<DownloadCase> {
 protected:
  // The test writes static values, and NoFitYet needs the board size to be unset when it starts,
  // so this member lives as long as each test.
  Lumiva::Testing::RestoreGlobalSlots slots;
};

}  // namespace

TEST_P(ItemDownloadUrlTest, TheBoardsPixelSizePicksTheAddress) {
  const auto& row = GetParam();
  CanvasValues::SwapChainScaleStatic(row.scale);
  if (row.board) CanvasValues::SwapChainActualSize(*row.board);
  Lumiva::Editor::Categories::Detail detail;
  detail.resource_url_1024 = row.small;
  detail.resource_url_2048 = row.large;
  EXPECT_EQ(detail.ItemDownloadUrl(), row.expected);
}

// One side of 2048 pixels is enough for the large address: TallBoard is 1024 / 0.5 = 2048 high,
// while 2047 on both sides stays with the small one.
INSTANTIATE_TEST_SUITE_P(
    Boards, ItemDownloadUrlTest,
    ::testing::Values(
        DownloadCase{"TallBoard", CanvasSize(512, 1024), 0.5F, "small", "large", "large"},
        DownloadCase{"WideBoard", CanvasSize(2048, 10), 1, "small", "large", "large"},
        DownloadCase{"JustBelow", CanvasSize(2047, 2047), 1, "small", "large", "small"},
        DownloadCase{"NoFitYet", std::nullopt, 1, "small", "large", "small"},
        DownloadCase{"MissingLarge", CanvasSize(1024, 2048), 1, "small", std::nullopt, "small"},
        DownloadCase{"EmptyLarge", CanvasSize(1024, 2048), 1, "small", "", "small"},
        DownloadCase{"EmptySmall", CanvasSize(100, 100), 1, "", "large", "large"},
        DownloadCase{"Neither", CanvasSize(100, 100), 1, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
