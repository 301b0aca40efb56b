#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpritesGroup.h"
#include "editor/workspace/commands/CommandsFactory.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "engine/core/Layer.h"
#include "foundation/io/VFile.h"
#include "tests/support/MessageDialogReader.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

class EditorCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Attached before Initialize, so the reader is already in place if start-up raises a dialog.
    reader.emplace(window);
    Initialize();
  }
  // Closes open dialogs one by one and runs the dispatcher after each, so that work waiting on a
  // dialog can finish before the base fixture is torn down.
  void TearDown() override {
    while (reader->Close()) dispatcher->RunUntilIdle();
    EditorTest::TearDown();
  }

  // Returns the first command with this title. An unknown title records a failure that names it
  // and returns null; ADD_FAILURE does not stop the test, so the caller goes on with the null.
  std::shared_ptr<ICommand> Command(const std::string& itemTitle) {
    for (const auto& command : CommandsFactory::GetAllCommands())
      if (command->ItemTitle() == itemTitle) return command;
    ADD_FAILURE() << "no command " << itemTitle;
    return nullptr;
  }
  // As the command box sends it: not awaited, a failure shown.
  void Choose(const std::string& itemTitle) {
    editor->PrimaryCommandBoxViewModel()->HandleCommand(Command(itemTitle));
    // Lets the command start first. Without this the wait below could find the indicator still
    // hidden and end before the work had begun.
    dispatcher->RunUntilIdle();
    // Work that loads files ends with the indicator.
    dispatcher->RunUntil([&] { return !indicator->IsShown(); });
    // Delivers whatever was still queued when the indicator went away.
    dispatcher->RunUntilIdle();
  }
  // Returns a copy, so a list taken before a command can be compared with the one after it.
  std::vector<std::shared_ptr<SpriteViewModelBase>> Sprites() const { return host->document->Sprites()->Items(); }

  // Optional because it needs the window, and so is built in SetUp and not together with the
  // fixture.
  std::optional<Lumiva::Testing::MessageDialogReader> reader;
};

}  // namespace

TEST_F(EditorCommandsTest, AllCommandsComeInTheFactorysOrderWithTheirFaces) {
  std::vector<std::string> titles;
  for (const auto& command : CommandsFactory::GetAllCommands()) titles.push_back(command->ItemTitle());
  // Compares the whole list, so adding, removing or moving a command must be matched here.
  EXPECT_EQ(titles, (std::vector<std::string>{"Group", "UnGroup", "Erase", "Delete", "Invert", "Redo", "Reset",
                                              "ResetCanvas", "Sketch", "Effect", "Undo", "Duplicate", "Replace",
                                              "EraserRedo", "EraserUndo", "Crop", "EraserReset"}));
  // Equal addresses show that both calls return the same list, not one built anew for each call.
  EXPECT_EQ(&CommandsFactory::GetAllCommands(), &CommandsFactory::GetAllCommands());
  const auto duplicate = Command("Duplicate");
  EXPECT_EQ(duplicate->Thumbnail(), "NEditorDublicateIcon");
  EXPECT_EQ(duplicate->Title(), Lookup("win_duplicate"));
  // The configuration finds them by title.
  const auto items = AllCommandItems();
  ASSERT_EQ(items.size(), titles.size());
  EXPECT_EQ(items[2]->ItemTitle(), "Erase");
}

// All rows run on the same document with one photo in it, so each command starts from what the
// previous ones left. An unwanted change would show in its own row first.
TEST_F(EditorCommandsTest, CommandsWithNothingToWorkOnChangeNothing) {
  const auto photo = AddPhoto(40, 30, 40, 30);
  struct Case {
    const char* command;
    // Optional preparation for the row. A std::function made from nullptr is empty and tests
    // false, so the loop skips it.
    std::function<void()> before;
  };
  const std::vector<Case> cases = {
      {"Undo", nullptr},        // no brush sprite
      {"Redo", nullptr},
      {"EraserUndo", nullptr},  // no eraser
      {"EraserRedo", nullptr},
      {"EraserReset", nullptr},
      {"Group", nullptr},       // one sprite selected at most
      {"Replace", nullptr},     // no replace group offered
      {"ResetCanvas", nullptr}, // the current sprite is no canvas
  };
  for (const auto& row : cases) {
    if (row.before) row.before();
    const auto before = Sprites();
    const auto groups = host->document->SpritesGroups()->Count();
    Choose(row.command);
    EXPECT_EQ(Sprites(), before) << row.command;
    EXPECT_EQ(host->document->SpritesGroups()->Count(), groups) << row.command;
    EXPECT_EQ(host->document->CurrentSprite(), photo) << row.command;
    EXPECT_FALSE(indicator->IsShown()) << row.command;
    // Having nothing to work on is no error, so no dialog may appear.
    EXPECT_TRUE(reader->Texts().empty()) << row.command;
    EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode) << row.command;
  }
}

TEST_F(EditorCommandsTest, CropTwiceEntersCropModeOnceAndApplyCropLeavesIt) {
  const auto photo = std::dynamic_pointer_cast<ImageSpriteViewModel>(AddPhoto(40, 30, 40, 30));
  ASSERT_NE(photo, nullptr);
  Choose("Crop");
  EXPECT_EQ(editor->CurrentMode(), Modes::CropMode);
  EXPECT_TRUE(photo->IsCropeMode());
  EXPECT_TRUE(photo->IsFirstTimeCropMode());
  // Cleared by hand as a marker: if the second Crop entered the mode anew, the flag would be set
  // again.
  photo->IsFirstTimeCropMode(false);
  Choose("Crop");
  EXPECT_FALSE(photo->IsFirstTimeCropMode());
  // The frame covers x from 10 to 30 and y from 5 to 20. Sprite and texture are both 40 × 30, so
  // one view unit is one pixel: (2, 2) lies outside and (20, 12) inside.
  photo->CropShapeStartPointX(10);
  photo->CropShapeStartPointY(5);
  photo->CropShapeWidth(20);
  photo->CropShapeHeight(15);
  // Draws a frame before reading the texture, so the crop's effect is in it. With 40 pixels to a
  // row and alpha as the fourth byte, (2, 2) reads byte (2 × 40 + 2) × 4 + 3 = 331.
  const auto alphaAt = [&](std::size_t x, std::size_t y) {
    Frame();
    return TexturePixels(photo->DxLayer()->GetTexture()).at((y * 40 + x) * 4 + 3);
  };
  // The corner must be opaque to begin with, or the zero after the crop would prove nothing.
  ASSERT_EQ(alphaAt(2, 2), 255);
  editor->ApplyCrop();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_FALSE(photo->IsCropeMode());
  // Outside the frame the picture is gone; inside it stays.
  EXPECT_EQ(alphaAt(2, 2), 0);
  EXPECT_GT(alphaAt(20, 12), 250);
}

// No photo is added and the mode is set directly, so there is no image to crop, yet crop mode must
// still end.
TEST_F(EditorCommandsTest, ApplyCropOnAnotherSpriteOnlyReturnsToObjectMode) {
  editor->CurrentMode(Modes::CropMode);
  editor->ApplyCrop();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
}

TEST_F(EditorCommandsTest, EraseEntersEraserMode) {
  AddPhoto(40, 30, 40, 30);
  Choose("Erase");
  EXPECT_EQ(editor->CurrentMode(), Modes::EraserMode);
}

// A placed sprite's position is its top-left corner, while an unplaced one holds an offset from
// the centred position. The canvas size enters that conversion, so it is set before the command
// runs.
TEST_F(EditorCommandsTest, ADuplicateIsPlacedFromItsSourceInTheOffsetForm) {
  CanvasValues::SwapChainActualSize(CanvasSize(1000, 800));
  const auto source = AddPhoto(200, 100, 200, 100);
  source->CanvasLeft(100);
  source->CanvasTop(50);
  source->IsPlaced(true);
  Choose("Duplicate");
  ASSERT_EQ(Sprites().size(), 2U);
  const auto copy = host->document->CurrentSprite();
  ASSERT_NE(copy, source);
  // 100 + 15 − 500 + ½ width, 50 + 15 − 400 + ½ height: (−285, −285) for a 200 × 100 copy.
  EXPECT_DOUBLE_EQ(copy->CanvasLeft(), 100 + 15 - 500 + copy->Width() / 2.0);
  EXPECT_DOUBLE_EQ(copy->CanvasTop(), 50 + 15 - 400 + copy->Height() / 2.0);
  EXPECT_FALSE(copy->IsPlaced());
  EXPECT_DOUBLE_EQ(source->CanvasLeft(), 100.0);
  EXPECT_DOUBLE_EQ(source->CanvasTop(), 50.0);
  // Its frame turns the offset absolute when it loads: 15 right of and below its source.
  EXPECT_DOUBLE_EQ(1000 / 2.0 - copy->Width() / 2.0 + copy->CanvasLeft(), 115.0);
  EXPECT_DOUBLE_EQ(800 / 2.0 - copy->Height() / 2.0 + copy->CanvasTop(), 65.0);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(EditorCommandsTest, DuplicatingAMultiSelectionMovesNoSource) {
  CanvasValues::SwapChainActualSize(CanvasSize(1000, 800));
  const auto first = AddPhoto(200, 100, 200, 100);
  const auto second = AddPhoto(100, 100, 100, 100);
  first->CanvasLeft(10);
  second->CanvasLeft(300);
  host->document->AddSpriteToSelection(first, false);
  host->document->AddSpriteToSelection(second, false);
  // Makes sure both photos are selected, so that four sprites afterwards mean one copy of each.
  ASSERT_EQ(host->document->SelectedSprites()->Count(), 2U);
  Choose("Duplicate");
  EXPECT_EQ(Sprites().size(), 4U);
  EXPECT_DOUBLE_EQ(first->CanvasLeft(), 10.0);
  EXPECT_DOUBLE_EQ(second->CanvasLeft(), 300.0);
}

// Reset puts a new sprite object in the photo's place: the old one leaves the document, the other
// photo stays and the number of groups is unchanged.
TEST_F(EditorCommandsTest, ResetMakesThePhotoAgainInItsPlace) {
  const auto below = AddPhoto(40, 30, 40, 30);
  const auto photo = AddPhoto(60, 30, 40, 20);
  const auto groups = host->document->SpritesGroups()->Count();
  Choose("Reset");
  const auto current = host->document->CurrentSprite();
  ASSERT_NE(current, nullptr);
  EXPECT_NE(current, photo);
  EXPECT_FALSE(host->document->Sprites()->Contains(photo));
  EXPECT_TRUE(host->document->Sprites()->Contains(below));
  // Used in failure messages only. Two groups of one sprite each would read "|current;|below;".
  std::string layout;
  for (const auto& g : host->document->SpritesGroups()->Items()) {
    layout += "|";
    for (const auto& s : g->Sprites()->Items()) layout += (s == below ? "below;" : s == current ? "current;" : "other;");
  }
  EXPECT_EQ(host->document->SpritesGroups()->Count(), groups) << layout;
  EXPECT_TRUE((*host->document->SpritesGroups())[0]->Sprites()->Contains(current)) << layout;

  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(EditorCommandsTest, AResetWhoseFileIsGoneKeepsTheSpriteAndSaysSo) {
  const auto photo = AddPhoto(60, 30, 40, 20);
  const auto layer = photo->DxLayer();
  const auto groups = host->document->SpritesGroups()->Items();
  // Deletes the file behind the loaded photo, so that making it again has to fail.
  std::filesystem::remove(photo->ResourceContext()->ItemVFile->FileFullPath());
  Choose("Reset");
  EXPECT_EQ(host->document->CurrentSprite(), photo);
  EXPECT_EQ(Sprites(), (std::vector<std::shared_ptr<SpriteViewModelBase>>{photo}));
  // The same layer object as before, so the failed reset has not swapped it for another.
  EXPECT_EQ(photo->DxLayer(), layer);
  EXPECT_GE(photo->GetDxLayerIndexOnEngine(), 0);
  EXPECT_EQ(host->document->SpritesGroups()->Items(), groups);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(reader->Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
}

TEST_F(EditorCommandsTest, EffectAndSketchHandTheirExplorersThePhoto) {
  AddPhoto(40, 30, 40, 30);
  Choose("Effect");
  EXPECT_TRUE(reader->Texts().empty());
  Choose("Sketch");
  EXPECT_TRUE(reader->Texts().empty());
  const auto sketch = std::dynamic_pointer_cast<LumivaPro::Explorers::ISketchExplorer>(
      ExplorerNamed("SketchExplorerViewModel"));
  ASSERT_NE(sketch, nullptr);
  EXPECT_TRUE(sketch->IsCommand());
  EXPECT_TRUE(sketch->IsSourceImageChange());
  EXPECT_NE(sketch->SourceImage(), nullptr);
}

TEST_F(EditorCommandsTest, DuplicatingAGroupMemberMovesNoSource) {
  CanvasValues::SwapChainActualSize(CanvasSize(1000, 800));
  const auto first = AddPhoto(40, 30, 40, 30);
  const auto second = AddPhoto(40, 30, 40, 30);
  host->document->SelectSprite(first);
  host->document->AddSpriteToSelection(first, false);
  host->document->AddSpriteToSelection(second, false);
  host->document->MakeGroup();
  host->document->IsGroupView(false);
  host->document->SelectSprite(second);
  // Walks a copy, because each removal changes the selection list itself.
  for (const auto& selected : std::vector(host->document->SelectedSprites()->Items()))
    host->document->RemoveSpriteFromSelection(selected);
  first->CanvasLeft(10);
  second->CanvasLeft(70);
  Choose("Duplicate");
  // Two sources and one copy: with the selection emptied, just the current sprite is duplicated,
  // not its whole group.
  EXPECT_EQ(Sprites().size(), 3U);
  EXPECT_DOUBLE_EQ(first->CanvasLeft(), 10.0);
  EXPECT_DOUBLE_EQ(second->CanvasLeft(), 70.0);
  EXPECT_TRUE(reader->Texts().empty());
}

namespace {

// A start whose sketch tool gets an explorer without the sketch explorer's members.
class CommandsWithoutExplorersTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    reader.emplace(window);
    explorers["SketchExplorerViewModel"] = std::make_shared<StandInExplorer>("SketchExplorerViewModel");
    Initialize();
  }
  void TearDown() override {
    while (reader->Close()) dispatcher->RunUntilIdle();
    EditorTest::TearDown();
  }
  std::optional<Lumiva::Testing::MessageDialogReader> reader;
};

}  // namespace

TEST_F(CommandsWithoutExplorersTest, SketchWithoutItsExplorerFailsAndSaysSo) {
  AddPhoto(40, 30, 40, 30);
  const auto failures = [&] {
    Logged();
    return std::count_if(log->records.begin(), log->records.end(),
                         [](const std::string& record) { return record.starts_with("crash:"); });
  };
  // A baseline, so crash records from start-up do not count towards the one expected below.
  const auto before = failures();
  for (const auto& command : CommandsFactory::GetAllCommands())
    if (command->ItemTitle() == "Sketch") editor->PrimaryCommandBoxViewModel()->HandleCommand(command);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(failures(), before + 1);
  EXPECT_EQ(reader->Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
}
