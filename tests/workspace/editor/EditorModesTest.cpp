/*
 * Checks which panels each editor mode shows, hides, enables or disables when the mode, tool,
 * sprite or group changes. A table pairs every panel flag with its getter and setter; the main
 * test sets the flags against the expected result, calls one mode handler directly, then compares
 * the flags and the order in which the panels notified. Other tests switch the mode on the editor
 * itself and look at the wider effects, such as the eraser, the selected tool and the availability
 * of layers. The last ones cover the factory of mode handlers and the lookup of an event handler
 * by mode and event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/SpritesGroup.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/ItemsExplorerViewModel.h"
#include "editor/workspace/SpriteDimensionViewModel.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/modes/EditorEventHandler.h"
#include "editor/workspace/modes/EditorModeFactory.h"
#include "editor/workspace/modes/EditorPanelTable.h"
#include "editor/workspace/modes/IEditorModeHandler.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

// One flag of a panel, with the panel's place in the order every event visits them.
struct PanelFlag {
  const char* name;
  // Must agree with the number Watch gives the same panel. Two flags may share one, as both
  // primary flags do with 3.
  int panel;
  std::function<bool(EditorViewModel&)> get;
  std::function<void(EditorViewModel&, bool)> set;
};

// Twelve flags over ten panels. Their order here fixes the meaning of each letter in
// ModeCase::flags, so a flag added or moved means editing every row of the main test.
const std::vector<PanelFlag>& Flags() {
  static const std::vector<PanelFlag> flags = {
      {"toolbox.enable", 0, [](auto& e) { return e.ToolBoxViewModel()->IsEnable(); },
       [](auto& e, bool v) { e.ToolBoxViewModel()->IsEnable(v); }},
      {"layers.enable", 1, [](auto& e) { return e.LayerViewModel()->IsEnable(); },
       [](auto& e, bool v) { e.LayerViewModel()->IsEnable(v); }},
      {"settings.visible", 2, [](auto& e) { return e.SettingsViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.SettingsViewModel()->IsVisible(v); }},
      {"primary.visible", 3, [](auto& e) { return e.PrimaryCommandBoxViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.PrimaryCommandBoxViewModel()->IsVisible(v); }},
      {"primary.enable", 3, [](auto& e) { return e.PrimaryCommandBoxViewModel()->IsEnable(); },
       [](auto& e, bool v) { e.PrimaryCommandBoxViewModel()->IsEnable(v); }},
      {"secondary.visible", 4, [](auto& e) { return e.SecondaryCommandBoxViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.SecondaryCommandBoxViewModel()->IsVisible(v); }},
      {"explorer.visible", 5, [](auto& e) { return e.ItemsExplorerViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.ItemsExplorerViewModel()->IsVisible(v); }},
      {"explorer.enable", 5, [](auto& e) { return e.ItemsExplorerViewModel()->Enable(); },
       [](auto& e, bool v) { e.ItemsExplorerViewModel()->Enable(v); }},
      {"canvas.taps", 6, [](auto& e) { return e.DrawingViewModel()->IsTapEnabled(); },
       [](auto& e, bool v) { e.DrawingViewModel()->IsTapEnabled(v); }},
      {"applybar.visible", 7, [](auto& e) { return e.EditorCommandViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.EditorCommandViewModel()->IsVisible(v); }},
      {"groups.visible", 8, [](auto& e) { return e.SettingsGroupViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.SettingsGroupViewModel()->IsVisible(v); }},
      {"dimension.visible", 9, [](auto& e) { return e.SpriteDimensionViewModel()->IsVisible(); },
       [](auto& e, bool v) { e.SpriteDimensionViewModel()->IsVisible(v); }},
  };
  return flags;
}

// '1' set, '0' cleared, '-' left as it was; one letter per flag, in the flags' order.
struct ModeCase {
  Modes mode;
  EditorEvent event;
  // One letter for each entry of Flags(); spaces are dropped before use.
  const char* flags;
  // Whether each change comes from the step of its own panel.
  bool byPanel = true;
};

class EditorModesTest : public EditorTest {
 protected:
  // Adds a photo so that the handlers have a sprite to work with, then drains the dispatcher so
  // that work queued by the loading does not run into a test.
  void SetUp() override {
    EditorTest::SetUp();
    Initialize();
    sprite = AddPhoto(40, 30, 40, 30);
    dispatcher->RunUntilIdle();
  }

  // Every panel flag's change, named by its panel's place, in the order they came.
  void Watch() {
    // Logs every property change of a panel, whichever property it was, since the event arguments
    // are ignored.
    const auto watch = [this](Platform::Runtime::INotifyPropertyChanged& source, int panel) {
      // The subscription is not removed again, so Watch is to be called once in a test; a second
      // call would log each change twice.
      source.PropertyChanged().add([this, panel](const auto&, const auto&) { changes.push_back(panel); });
    };
    watch(*editor->ToolBoxViewModel(), 0);
    watch(*editor->LayerViewModel(), 1);
    watch(*editor->SettingsViewModel(), 2);
    watch(*editor->PrimaryCommandBoxViewModel(), 3);
    watch(*editor->SecondaryCommandBoxViewModel(), 4);
    watch(*editor->ItemsExplorerViewModel(), 5);
    watch(*editor->DrawingViewModel(), 6);
    watch(*editor->EditorCommandViewModel(), 7);
    watch(*editor->SettingsGroupViewModel(), 8);
    watch(*editor->SpriteDimensionViewModel(), 9);
  }

  // Calls the mode's handler directly, without switching the editor's current mode. A mode that
  // has no handler, such as None, makes at() throw.
  void Run(const ModeCase& row) {
    auto& handler = *editor->EditorModeHandlers().at(row.mode);
    switch (row.event) {
      case EditorEvent::SpriteChanged: handler.SpriteChanged(*editor); break;
      case EditorEvent::SpriteGroupChanged: handler.SpriteGroupChanged(*editor); break;
      case EditorEvent::SpriteSelectionChanged: handler.SpriteSelectionChanged(*editor); break;
      case EditorEvent::ModeChanged: handler.ModeChanged(*editor); break;
      case EditorEvent::SettingsGroupChanged: handler.SettingsGroupChanged(*editor); break;
      case EditorEvent::ToolChanged: handler.ToolChanged(*editor); break;
    }
  }

  std::shared_ptr<SpriteViewModelBase> sprite;
  // Panel numbers in the order of notification. The setters used to prepare a row add to it too,
  // so it is cleared before each run.
  std::vector<int> changes;
};

}  // namespace

// In the row "--0---1----0" the handler hides the settings, shows the explorer and hides the
// dimension panel, and the nine other flags stay set. The eraser's ModeChanged has no row; the
// next test covers entering that mode through the editor.
TEST_F(EditorModesTest, EachModeAndEventSetsItsPanelsInTheirOrder) {
  using enum EditorEvent;
  // toolbox, layers, settings, primary visible/enable, secondary, explorer visible/enable, canvas
  // taps, apply bar, groups, dimension.
  const std::vector<ModeCase> rows = {
      {Modes::ObjectMode, ModeChanged, "11011011101 0"},
      {Modes::ObjectMode, SpriteChanged, "--0---1----0"},
      {Modes::ObjectMode, SpriteGroupChanged, "------1----0"},
      {Modes::ObjectMode, SpriteSelectionChanged, "--0---1----0"},
      {Modes::ObjectMode, SettingsGroupChanged, "--1---0-----"},
      {Modes::ObjectMode, ToolChanged, "--0---1-----"},
      {Modes::EraserMode, SpriteChanged, "-----------0"},
      {Modes::EraserMode, SpriteGroupChanged, "------------"},
      {Modes::EraserMode, SpriteSelectionChanged, "------------"},
      {Modes::EraserMode, SettingsGroupChanged, "------------"},
      {Modes::EraserMode, ToolChanged, "--0---1-----"},
      // The crop mode disables the primary box in the secondary box's step.
      {Modes::CropMode, ModeChanged, "000100-0--0-", false},
      {Modes::CropMode, SpriteChanged, "------------"},
      {Modes::CropMode, SettingsGroupChanged, "------------"},
      {Modes::CropMode, ToolChanged, "------0-----"},
  };
  Watch();
  for (const auto& row : rows) {
    std::string flags = row.flags;
    std::erase(flags, ' ');
    // A row of another length would shift the meaning of its letters, and a longer one would index
    // past the end of Flags().
    ASSERT_EQ(flags.size(), Flags().size());
    // Every flag starts opposite to what the row expects, so each expected change notifies; the
    // flags the row leaves alone start set and must stay so.
    for (std::size_t i = 0; i < flags.size(); ++i) Flags()[i].set(*editor, flags[i] != '1');
    // Drops the notifications the setters have just caused, leaving those of the handler.
    changes.clear();
    Run(row);
    const std::string label = ToString(row.mode) + " " + std::to_string(static_cast<int>(row.event));
    for (std::size_t i = 0; i < flags.size(); ++i) {
      // A '-' flag started set, so it is expected to be set still.
      const bool expected = flags[i] == '-' ? true : flags[i] == '1';
      EXPECT_EQ(Flags()[i].get(*editor), expected) << label << ": " << Flags()[i].name;
    }
    if (row.byPanel) {
      // Equal neighbours count as sorted, so one panel may notify several times in its step: 0, 3,
      // 3, 5 passes, while 0, 4, 3 fails.
      EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end())) << label;
    }
  }
}

TEST_F(EditorModesTest, EnteringEraserModeOffersTheKindsEraserToolsAndShowsTheBar) {
  editor->CurrentMode(Modes::EraserMode);
  // The eraser may not be there as soon as the mode is set, so the dispatcher runs until it is.
  dispatcher->RunUntil([&] { return editor->PluginTools()->EraserTool()->Eraser() != nullptr; });
  // A reference to the live tool box, so the alignment read at the end is the one after the return
  // to object mode.
  const auto& toolBox = *editor->ToolBoxViewModel();
  EXPECT_EQ(toolBox.ModeAlignment(), "Center");
  ASSERT_NE(toolBox.SelectedTool(), nullptr);
  EXPECT_EQ(editor->CurrentTool(), toolBox.SelectedTool());
  EXPECT_TRUE(editor->EditorCommandViewModel()->IsVisible());
  EXPECT_TRUE(editor->SecondaryCommandBoxViewModel()->IsVisible());
  EXPECT_FALSE(editor->SettingsGroupViewModel()->IsVisible());
  EXPECT_FALSE(editor->DrawingViewModel()->IsTapEnabled());
  ASSERT_NE(editor->PluginTools()->EraserTool()->Eraser(), nullptr);

  // Back in object mode the eraser goes and every layer is available again.
  editor->CurrentMode(Modes::ObjectMode);
  // Checked without running the dispatcher, so the eraser has to be gone by the time the mode
  // setter returns.
  EXPECT_EQ(editor->PluginTools()->EraserTool()->Eraser(), nullptr);
  EXPECT_TRUE(editor->DrawingViewModel()->IsTapEnabled());
  for (const auto& group : host->document->SpritesGroups()->Items()) EXPECT_TRUE(group->IsAvailable());
  EXPECT_EQ(toolBox.ModeAlignment(), "Top");
}

// Separate from EditorModesTest because that fixture's SetUp already adds a photo.
class EditorModesWithoutSpriteTest : public EditorTest {};

TEST_F(EditorModesWithoutSpriteTest, EraserModeOffersNoToolAndMakesNoEraser) {
  Initialize();
  ASSERT_EQ(host->document->CurrentSprite(), nullptr);
  // Entering the mode has to work with no current sprite: the tool list is then empty, nothing is
  // selected and no eraser is made.
  EXPECT_NO_THROW(editor->CurrentMode(Modes::EraserMode));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectedTool(), nullptr);
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectableTools()->Count(), 0U);
  EXPECT_EQ(editor->PluginTools()->EraserTool()->Eraser(), nullptr);
}

TEST_F(EditorModesTest, ASpriteWithoutGroupsChoosesNone) {
  // A tool that picks a group for each sprite, on a sprite whose kind lists none.
  editor->SettingsGroupViewModel()->CurrentSprite(nullptr);
  // Turns on the automatic choice of a group, the path that could reach for a first group where
  // none exists.
  photoTool->IsAutoSelectionGroupSupport(true);
  host->document->SelectSprite(sprite);
  const auto& strip = *editor->SettingsGroupViewModel();
  EXPECT_NO_THROW(editor->EditorModeHandlers().at(Modes::ObjectMode)->SpriteChanged(*editor));
  // An empty strip has no element 0 to choose, so the selection must be null; a strip with groups
  // must have its first one selected.
  if (strip.CurrentSettingsGroups()->Count() == 0) {
    EXPECT_EQ(strip.CurrentSettingsGroup(), nullptr);
  } else {
    EXPECT_EQ(strip.CurrentSettingsGroup(), (*strip.CurrentSettingsGroups())[0]);
  }
}

TEST_F(EditorModesTest, CropModeFreezesThePanelsAndKeepsTheCommands) {
  // Taken before the switch, to show that crop mode disables the command box but leaves its
  // commands in place.
  const auto commands = editor->PrimaryCommandBoxViewModel()->Commands();
  editor->CurrentMode(Modes::CropMode);
  EXPECT_FALSE(editor->ToolBoxViewModel()->IsEnable());
  EXPECT_FALSE(editor->LayerViewModel()->IsEnable());
  EXPECT_FALSE(editor->ItemsExplorerViewModel()->Enable());
  EXPECT_FALSE(editor->PrimaryCommandBoxViewModel()->IsEnable());
  EXPECT_FALSE(editor->SecondaryCommandBoxViewModel()->IsVisible());
  EXPECT_FALSE(editor->SettingsGroupViewModel()->IsVisible());
  EXPECT_EQ(editor->PrimaryCommandBoxViewModel()->Commands(), commands);
}

TEST_F(EditorModesTest, ASpriteOfAnotherToolSelectsThatToolInsideTheToolBoxStep) {
  // Drops the entries from start-up, so the journal holds just the tool switch made here.
  journal.clear();
  // The sprite now asks for the canvas tool while the photo tool is current, so the handler has to
  // change tools.
  sprite->ToolToSelect(ToolType::Canvas);
  host->document->SelectSprite(sprite);
  editor->EditorModeHandlers().at(Modes::ObjectMode)->SpriteChanged(*editor);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(editor->CurrentTool(), canvasTool);
  // The new tool starts before the old one finishes. The exact list also shows that the switch
  // happened once, although the sprite is selected and the handler is then called as well.
  EXPECT_EQ(journal, (std::vector<std::string>{"start Canvas", "finish AddPhoto"}));
}

TEST_F(EditorModesTest, TheFactoryMakesOneHandlerPerModeAndNoneForNone) {
  const auto handlers = EditorModeFactory::GetEditorModeHandlers();
  // Stops the test on a wrong count, before the loop looks up each mode.
  ASSERT_EQ(handlers.size(), 3U);
  for (const auto mode : {Modes::ObjectMode, Modes::EraserMode, Modes::CropMode})
    EXPECT_EQ(handlers.at(mode)->EditorMode(), mode);
  EXPECT_EQ(handlers.count(Modes::None), 0U);
  // Each call makes its own handlers. The first map is still alive here, so its handler's address
  // cannot have been reused by the second.
  EXPECT_NE(handlers.at(Modes::ObjectMode), EditorModeFactory::GetEditorModeHandlers().at(Modes::ObjectMode));
}

// Needs no fixture, since the lookup takes just a mode and an event. A pair without a handler
// gives null, which the rows marked false expect.
TEST(EditorEventHandlerTest, EachPairThatChangesPanelsHasItsOwnHandlerAndTheOthersNone) {
  using LumivaPro::Editor::EditorEvent;
  using LumivaPro::Editor::EditorEventHandler;
  using LumivaPro::Editor::Modes;
  struct Case {
    Modes mode;
    EditorEvent event;
    bool handled;
  };
  const Case cases[] = {
      {Modes::ObjectMode, EditorEvent::ModeChanged, true},
      {Modes::ObjectMode, EditorEvent::SpriteChanged, true},
      {Modes::ObjectMode, EditorEvent::SpriteGroupChanged, true},
      {Modes::ObjectMode, EditorEvent::SpriteSelectionChanged, true},
      {Modes::ObjectMode, EditorEvent::SettingsGroupChanged, true},
      {Modes::ObjectMode, EditorEvent::ToolChanged, true},
      {Modes::EraserMode, EditorEvent::ModeChanged, true},
      {Modes::EraserMode, EditorEvent::SpriteGroupChanged, false},
      {Modes::EraserMode, EditorEvent::SpriteSelectionChanged, false},
      {Modes::CropMode, EditorEvent::ToolChanged, true},
      {Modes::CropMode, EditorEvent::SpriteGroupChanged, false},
      {Modes::CropMode, EditorEvent::SpriteSelectionChanged, false},
      {Modes::None, EditorEvent::ModeChanged, false},
  };
  for (const Case& c : cases) {
    // Packs the pair into one number for the failure trace: mode 2 with event 3 prints 23. The
    // pairs stay distinct as long as event values are below ten.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.event));
    EXPECT_EQ(EditorEventHandler::For(c.mode, c.event) != nullptr, c.handled);
  }
  // Not being null would also hold if several pairs shared one general handler, so two pairs are
  // checked for their concrete type. The raw pointer is compared within the same expression and
  // not kept, so it need not outlive the returned owner.
  EXPECT_NE(dynamic_cast<LumivaPro::Editor::SpriteSelectionChangedObjectMode*>(
                EditorEventHandler::For(Modes::ObjectMode, EditorEvent::SpriteSelectionChanged).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<LumivaPro::Editor::ToolChangedCropModeEventHandler*>(
                EditorEventHandler::For(Modes::CropMode, EditorEvent::ToolChanged).get()),
            nullptr);
}
