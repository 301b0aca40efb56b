/*
 * Tests how the command bar's Cancel and Apply end eraser mode after two sprites have been erased.
 * The fixture records both sprites' pixels, enters eraser mode and waits for the eraser; strokes
 * are then made by moving the pointer position on the sprite and calling the tool's pointer
 * methods. Cancel must bring the recorded bytes back and Apply must keep the changed ones, while
 * both clear the erased mark and the backup image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "engine/core/Layer.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

namespace {

class EraserBarTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Initialize();
    first = AddPhoto(40, 30, 80, 60);
    second = AddPhoto(40, 30, 80, 60);
    // Taken before eraser mode is entered, as the reference for every later comparison.
    firstBefore = Pixels(first);
    secondBefore = Pixels(second);
    editor->CurrentMode(Modes::EraserMode);
    EraserFor(second);
  }

  std::vector<std::uint8_t> Pixels(const Sprite& sprite) { return TexturePixels(sprite->GetEraseableLayer()->GetTexture()); }
  // Waits for the eraser of `sprite`, which eraser mode makes in the background.
  void EraserFor(const Sprite& sprite) {
    const auto& tool = *editor->PluginTools()->EraserTool();
    // Checking that an eraser exists is not enough: after a change of sprite, the one for the
    // previous sprite may still be there.
    dispatcher->RunUntil([&] { return tool.Eraser() && tool.Eraser()->Sprite() == sprite; });
  }
  // A stroke across the sprite's middle; `release` ends it.
  void Stroke(const Sprite& sprite, bool release) {
    auto& tool = *editor->PluginTools()->EraserTool();
    // The press takes no position, so the point must be set on the sprite first. With the photo
    // added at 80 by 60, y = 30 is half its height and x runs from 10 to 70, inside both edges.
    sprite->MouseCurrentPointOnThis({10, 30});
    tool.OnPointerPressed();
    for (const float x : {10.0F, 30.0F, 50.0F, 70.0F}) {
      sprite->MouseCurrentPointOnThis({x, 30});
      tool.OnPointerMoved(true);
    }
    if (release) tool.OnPointerReleased();
    Frame();
  }
  // Erases the second sprite, then the first, whose stroke is still under way.
  void EraseBoth() {
    // The second sprite goes first because SetUp has already waited for its eraser.
    Stroke(second, true);
    host->document->SelectSprite(first);
    EraserFor(first);
    Stroke(first, false);
    ASSERT_TRUE(first->EraseOccured());
    ASSERT_TRUE(second->EraseOccured());
    ASSERT_NE(Pixels(second), secondBefore);
  }

  Sprite first, second;
  std::vector<std::uint8_t> firstBefore, secondBefore;
};

}  // namespace

TEST_F(EraserBarTest, CancelRestoresEveryErasedSpriteByteForByte) {
  EraseBoth();
  // Cancel arrives with the first sprite's stroke unreleased, so it has to undo an open stroke as
  // well as a finished one.
  editor->EditorCommandViewModel()->Cancel();
  dispatcher->RunUntilIdle();
  Frame();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  for (const auto& [sprite, before] : {std::pair{first, firstBefore}, std::pair{second, secondBefore}}) {
    EXPECT_EQ(Pixels(sprite), before);
    EXPECT_FALSE(sprite->EraseOccured());
    EXPECT_EQ(sprite->TempImage(), nullptr);
  }
  EXPECT_EQ(editor->PluginTools()->EraserTool()->Eraser(), nullptr);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(EraserBarTest, ApplyKeepsTheErasedPicturesAndDropsTheBackups) {
  EraseBoth();
  // Ends the stroke that EraseBoth left open, so that Apply meets finished strokes only.
  editor->PluginTools()->EraserTool()->OnPointerReleased();
  Frame();
  editor->EditorCommandViewModel()->Apply();
  dispatcher->RunUntilIdle();
  Frame();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_NE(Pixels(first), firstBefore);
  EXPECT_NE(Pixels(second), secondBefore);
  for (const auto& sprite : {first, second}) {
    EXPECT_FALSE(sprite->EraseOccured());
    EXPECT_EQ(sprite->TempImage(), nullptr);
  }
}

TEST_F(EraserBarTest, ASpriteErasedWithoutABackupKeepsItsPixels) {
  Stroke(second, true);
  const auto erased = Pixels(second);
  // Takes the backup away by hand. Cancel then has nothing to restore from: it must leave the
  // erased pixels alone and still clear the mark.
  second->TempImage(nullptr);
  editor->EditorCommandViewModel()->Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Pixels(second), erased);
  EXPECT_FALSE(second->EraseOccured());
}
