#include <gtest/gtest.h>

#include "editor/document/CanvasValues.h"
#include "tests/support/GlobalSlots.h"

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::CanvasValues;

// Runs in a program of its own: nothing may have written the values before. They are put back
// afterwards, so that it can run again in the same process.
TEST(CanvasValuesFirstUseTest, AFreshProcessReadsScaleOneAndNoSizeThenKeepsWhatIsWritten) {
  Lumiva::Testing::RestoreGlobalSlots slots;
  EXPECT_EQ(CanvasValues::SwapChainScaleStatic(), 1.0F);
  EXPECT_FALSE(CanvasValues::SwapChainActualSize().has_value());
  // Before the first fit the board is the swap chain's pixels at the scale.
  CanvasValues::SwapChainScaleStatic(0.5F);
  EXPECT_EQ(CanvasValues::ActualSizeOr(CanvasSize(1000, 700)), CanvasSize(500, 350));

  CanvasValues::SwapChainScaleStatic(0.625F);
  CanvasValues::SwapChainActualSize(CanvasSize(800.5F, 600.25F));
  EXPECT_EQ(CanvasValues::SwapChainScaleStatic(), 0.625F);
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(800.5F, 600.25F));
  EXPECT_EQ(CanvasValues::ActualSizeOr(CanvasSize(1000, 700)), CanvasSize(800.5F, 600.25F));

  CanvasValues::SwapChainActualSize(CanvasSize());
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(0, 0));
}
