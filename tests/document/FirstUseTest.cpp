/*
 * Checks the canvas scale and size kept in static state: a scale of 1 and no size before the first
 * write, then exactly what was written last.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ChildProcess.h"

#include "editor/document/CanvasValues.h"

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::CanvasValues;

TEST(CanvasValuesFirstUseTest, AFreshProcessReadsScaleOneAndNoSizeThenKeepsWhatIsWritten) {
  // A repeated or shuffled run has touched the state already: each run gets a fresh process.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;

  EXPECT_EQ(CanvasValues::SwapChainScaleStatic(), 1.0F);
  EXPECT_FALSE(CanvasValues::SwapChainActualSize().has_value());

  CanvasValues::SwapChainScaleStatic(0.625F);
  CanvasValues::SwapChainActualSize(CanvasSize(800.5F, 600.25F));
  EXPECT_EQ(CanvasValues::SwapChainScaleStatic(), 0.625F);
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(800.5F, 600.25F));

  // A default CanvasSize is stored as 0 × 0, which differs from having no size at all.
  CanvasValues::SwapChainActualSize(CanvasSize());
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(0, 0));
}
