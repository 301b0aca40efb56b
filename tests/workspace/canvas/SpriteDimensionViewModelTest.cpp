/*
 * Drives the panel that edits a sprite's width, height and aspect lock, checking the values it
 * returns, the names it announces and the sprite it changes. The panel starts without a sprite;
 * once CurrentSprite hands one over, the lock reads and writes that sprite's own flag.
 * Announcements are gathered only after Record has been called, so the test of typed sizes checks
 * the sprite alone.
 */
#include "editor/workspace/SpriteDimensionViewModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CanvasTesting.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace;
using namespace LumivaPro::Editor::Workspace::Testing;

namespace {

class SpriteDimensionViewModelTest : public FrameTest {
 protected:
  std::vector<std::string> names;
  SpriteDimensionViewModel panel;
  void Record() {
    // Names are appended in the order raised, so the expected lists pin the order as well as the
    // content.
    panel.PropertyChanged().add([this](const auto&, const auto& args) { names.push_back(args.PropertyName()); });
  }
};

}  // namespace

TEST_F(SpriteDimensionViewModelTest, WithoutASpriteTheLockShowsLockedAndCannotBeChanged) {
  Record();
  EXPECT_EQ(panel.LockIcon(), "LockIcon");
  EXPECT_TRUE(panel.IsLocked());
  panel.IsLocked(false);
  EXPECT_TRUE(panel.IsLocked());
  EXPECT_TRUE(names.empty());
  EXPECT_NO_THROW(panel.WidthChanging(100));
  EXPECT_NO_THROW(panel.HeightChanging(100));
  panel.IsVisible(true);
  EXPECT_EQ(names, std::vector<std::string>{"IsVisible"});
}

TEST_F(SpriteDimensionViewModelTest, TheLockFollowsTheSpriteAndEveryChangeIsAnnounced) {
  auto sprite = Framed(0, 0, 200, 100);
  Record();
  panel.CurrentSprite(sprite);
  EXPECT_EQ(names, (std::vector<std::string>{"CurrentSprite", "LockIcon", "IsLocked"}));
  EXPECT_TRUE(panel.IsLocked());
  names.clear();
  panel.IsLocked(false);
  EXPECT_FALSE(sprite->IsSpriteDimensionLocked());
  EXPECT_EQ(panel.LockIcon(), "UnlockIcon");
  EXPECT_EQ(names, (std::vector<std::string>{"LockIcon", "IsLocked"}));
}

TEST_F(SpriteDimensionViewModelTest, TypedPixelSizesResizeTheSpriteAndNonsenseIsIgnored) {
  auto sprite = Framed(0, 0, 200, 100);
  panel.CurrentSprite(sprite);
  // From 200 × 100, a width of 100 halves the height to 50.
  panel.WidthChanging(100);  // locked: the aspect stays
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  EXPECT_FLOAT_EQ(sprite->Height(), 50);
  // 0.5 is positive but below one pixel, and NaN fails ordinary comparisons, so a plain "not above
  // zero" check would let both through.
  for (float nonsense : {0.0F, 0.5F, -3.0F, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()}) {
    panel.WidthChanging(nonsense);
    panel.HeightChanging(nonsense);
  }
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  EXPECT_FLOAT_EQ(sprite->Height(), 50);
  panel.IsLocked(false);
  panel.HeightChanging(80);
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  EXPECT_FLOAT_EQ(sprite->Height(), 80);
}
