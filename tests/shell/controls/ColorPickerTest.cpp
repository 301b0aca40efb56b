/*
 * Drives the colour picker, its palette of stored cells and the separate hue slider in a test
 * window, partly with simulated mouse input and partly by calling their handlers directly. The
 * palette keeps its cells as hex texts in the local settings. The picker mixes the strip's hue by
 * the position in the square and writes the result to whichever of its two gradient stops is
 * selected. Coordinates come from laid-out bounds, so a control has to be shown before it can be
 * pressed or measured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LocalStorageManager.h"
#include "shell/controls/ColorPicker.h"
#include "shell/controls/ColorsGrid.h"
#include "shell/controls/HueSlider.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"

namespace {

using namespace Platform::UI;
using AppModel::LocalStorageManager;
using Lumiva::ColorPicker::ColorPicker;
using Lumiva::ColorPicker::ColorsGrid;

Color Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::FromArgb(255, r, g, b); }
Point Centre(const Rect& bounds) { return {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}; }

// Every test has fresh settings, so a first palette always finds none stored.
class ColorPickerTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Saved after the base class has set up and restored before it tears down, so the base class
    // finds its own slots again.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    window->Resize({600, 600});
  }
  void TearDown() override {
    saved.Restore();
    UiTest::TearDown();
  }

  // Reads the settings, not the palette on screen; the two differ after a drop, which adds cells
  // without storing them.
  static std::vector<std::string> Stored() {
    return LocalStorageManager::GetValue<std::vector<std::string>>(ColorsGrid::StorageKey, true);
  }
  // Works only on a palette that has been shown, since the container of a cell gets its bounds
  // from layout.
  Point CellCentre(const ColorsGrid& palette, std::size_t index) {
    return Centre(Bounds(*palette.List()->ContainerFromIndex(index)));
  }
  // The first move goes one unit past the threshold, so the press becomes a drag before the
  // pointer travels on. The button stays down, and the caller has to release it.
  void DragTo(Point from, Point to) {
    Press(from);
    Move({from.X + InputThresholds::MouseDragThreshold + 1, from.Y});
    Move(to);
  }
  // A picker shown in the window, with every part laid out.
  std::shared_ptr<ColorPicker> ShownPicker() {
    auto picker = ColorPicker::Create();
    Show(picker);
    return picker;
  }
  static std::shared_ptr<FrameworkElement> Part(const ColorPicker& picker, const char* name) {
    return XamlReader::GetPart<FrameworkElement>(picker, name);
  }

  Lumiva::Testing::AppFolders folders;
  Platform::Runtime::GlobalSlots::Saved saved;
};

TEST_F(ColorPickerTest, TheFirstPaletteStoresTheDefaultsAndLaterOnesReadTheStoredCells) {
  EXPECT_FALSE(LocalStorageManager::ContainsKey("PicColors2"));
  // Making the palette is enough to store the defaults; it is never shown here.
  auto first = ColorsGrid::Create();
  ASSERT_EQ(ColorsGrid::DefaultColors().size(), 40u);
  EXPECT_EQ(Stored(), ColorsGrid::DefaultColors());
  EXPECT_EQ(first->Colors()->Items(), ColorsGrid::DefaultColors());
  auto changed = ColorsGrid::DefaultColors();
  changed[3] = "#00FFFFFF";
  // Written straight to the settings, so the next palette can have the changed cell only by
  // reading them.
  LocalStorageManager::SetValue(ColorsGrid::StorageKey, changed, true);
  EXPECT_EQ(ColorsGrid::Create()->Colors()->Items(), changed);
}

TEST_F(ColorPickerTest, ACellDraggedOntoTheRemoveTargetEmptiesAndAClickRefillsIt) {
  auto palette = ColorsGrid::Create();
  Show(palette);
  ASSERT_EQ(palette->Colors()->Items()[11], "#ff0000");
  EXPECT_EQ(palette->RemoveTarget()->Visibility(), Visibility::Collapsed);

  DragTo(CellCentre(*palette, 11), {140, 10});
  EXPECT_EQ(palette->RemoveTarget()->Visibility(), Visibility::Visible);
  // The target was collapsed until the drag began, so it needs a layout pass before its bounds can
  // be used.
  dispatcher->RunUntilIdle();
  Point target = Centre(Bounds(*palette->RemoveTarget()));
  Move(target);
  auto view = Input().CurrentDrag();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->acceptedOperation, DataPackageOperation::Move);
  EXPECT_FALSE(view->glyphVisible);
  EXPECT_EQ(view->caption, "Drop item here to remove it from selection");
  Release(target);
  dispatcher->RunUntilIdle();

  auto cells = palette->Colors()->Items();
  // Removing a cell does not shorten the list. The cell becomes #00FFFFFF, fully transparent, and
  // its neighbours keep their places.
  ASSERT_EQ(cells.size(), 40u);
  EXPECT_EQ(cells[11], "#00FFFFFF");
  EXPECT_EQ(cells[10], "#f12d2d");
  EXPECT_EQ(cells[12], "#defcfc");
  EXPECT_EQ(Stored(), cells);
  EXPECT_EQ(palette->RemoveTarget()->Visibility(), Visibility::Collapsed);

  // A click on another cell selects it; the empty cell's click must still fill the empty cell.
  std::vector<Color> raised;
  palette->onChanged.add([&](const auto&, ColorsGrid::ColorChangedArgs& e) {
    raised.push_back(e.NewValue());
    EXPECT_EQ(e.OldValue(), Color{});
  });
  Tap(CellCentre(*palette, 0));
  EXPECT_EQ(raised, std::vector<Color>{Opaque(0, 0, 0)});
  // Sets the colour that the click on the empty cell will put there. It is stored as six
  // upper-case digits, without alpha.
  palette->Color(Opaque(0x12, 0xAB, 0x34));
  Tap(CellCentre(*palette, 11));
  EXPECT_EQ(palette->Colors()->Items()[11], "#12AB34");
  EXPECT_EQ(palette->Colors()->Items()[0], "#000000");
  EXPECT_EQ(Stored()[11], "#12AB34");
  // Still only the event from cell 0: filling an empty cell raises none.
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(ColorPickerTest, OnlyASingleDraggedCellCanBeRemoved) {
  auto palette = ColorsGrid::Create();
  auto data = std::make_shared<DataPackage>();
  DragItemsStartingEventArgs two({Platform::Runtime::Value(std::string("#000000")),
                                  Platform::Runtime::Value(std::string("#ffffff"))},
                                 data);
  // Called directly with prepared arguments, since the mouse steps of these tests drag one cell at
  // a time. Both calls share one data package, so the refused drag has to leave it without text.
  palette->TargetListView_DragItemsStarting(palette, two);
  EXPECT_EQ(palette->RemoveTarget()->Visibility(), Visibility::Collapsed);
  EXPECT_FALSE(data->GetView()->Contains(StandardDataFormats::Text));
  DragItemsStartingEventArgs one({Platform::Runtime::Value(std::string("#000000"))}, data);
  palette->TargetListView_DragItemsStarting(palette, one);
  EXPECT_EQ(palette->RemoveTarget()->Visibility(), Visibility::Visible);
  EXPECT_EQ(Await(data->GetView()->GetTextAsync()), "#000000");
  EXPECT_EQ(data->RequestedOperation(), DataPackageOperation::Move);
}

TEST(ColorsGridTest, HexToColorReadsFourPairsOfAlphaRedGreenBlue) {
  EXPECT_EQ(ColorsGrid::HexToColor("FF12AB34"), Color::FromArgb(0xFF, 0x12, 0xAB, 0x34));
  // The pairs are 0A, blank and 1, B2 and C3. A blank before a digit is accepted, so the second
  // pair reads as 01.
  EXPECT_EQ(ColorsGrid::HexToColor("0A 1B2C3"), Color::FromArgb(0x0A, 0x01, 0xB2, 0xC3));
  EXPECT_THROW(ColorsGrid::HexToColor("GG000000"), Platform::Runtime::FormatException);
  // A pair of blanks is no digit: it must not shorten the text into another colour form.
  EXPECT_THROW(ColorsGrid::HexToColor("  FFFFFF"), Platform::Runtime::FormatException);
  // Six digits make only three pairs; the fourth lies beyond the end of the text, hence another
  // exception than for a bad digit.
  EXPECT_THROW(ColorsGrid::HexToColor("FF12AB"), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(ColorPickerTest, AClickBeforeAnySelectionReadsTheClickedCell) {
  auto palette = ColorsGrid::Create();
  Show(palette);
  ASSERT_EQ(palette->List()->SelectedIndex(), -1);
  std::vector<Color> raised;
  palette->onChanged.add([&](const auto&, ColorsGrid::ColorChangedArgs& e) { raised.push_back(e.NewValue()); });
  // Nothing is selected at the first click, and cell 8 is at the second. Each time the colour has
  // to come from the clicked cell, not from the earlier selection.
  Tap(CellCentre(*palette, 8));
  Tap(CellCentre(*palette, 2));
  EXPECT_EQ(raised, (std::vector<Color>{Opaque(0xff, 0x80, 0x00), Opaque(0xfe, 0xff, 0xdf)}));
}

TEST_F(ColorPickerTest, ADropAppendsTheColourTextsWithoutStoringThem) {
  auto palette = ColorsGrid::Create();
  // The drag handler reads this by reference when a drag begins, so each drop only has to change
  // the text beforehand.
  std::string dragged;
  auto source = Box(50, 30);
  source->CanDrag(true);
  source->DragStarting.add([&](const auto&, DragStartingEventArgs& e) {
    e.Data()->SetText(dragged);
    e.AllowedOperations(DataPackageOperation::Copy);
  });
  auto panel = std::make_shared<StackPanel>();
  panel->Children().Append(source);
  panel->Children().Append(palette);
  Show(panel);
  auto drop = [&](std::string text) {
    dragged = std::move(text);
    Point from = Centre(Bounds(*source));
    Point to = CellCentre(*palette, 5);
    DragTo(from, to);
    // The palette accepts while the drag moves over it.
    Move({to.X + 1, to.Y + 1});
    Release({to.X + 1, to.Y + 1});
    dispatcher->RunUntilIdle();
  };

  drop("#ff0000\n#00ff00");
  auto cells = palette->Colors()->Items();
  ASSERT_EQ(cells.size(), 42u);
  EXPECT_EQ(cells[40], "#ff0000");
  EXPECT_EQ(cells[41], "#00ff00");
  // The settings still hold the 40 defaults although the palette now shows 42 cells.
  EXPECT_EQ(Stored().size(), 40u);

  // Only colour texts become cells; a trailing carriage return is not part of one.
  drop("hello\n#ff0000\r\n#FF12AB34\n\n#12345");
  cells = palette->Colors()->Items();
  // Of the five lines dropped, only #ff0000 and #FF12AB34 count, so 42 + 2 = 44. One line is
  // blank, hello is no colour, and #12345 has five digits.
  ASSERT_EQ(cells.size(), 44u);
  EXPECT_EQ(cells[42], "#ff0000");
  EXPECT_EQ(cells[43], "#FF12AB34");
}

TEST_F(ColorPickerTest, TheHueStripPicksTheHueUnderTheCursor) {
  auto picker = ShownPicker();
  auto strip = Part(*picker, "hueGrid");
  const double width = strip->ActualWidth();
  // The cursor positions below are worked out for this width.
  ASSERT_EQ(width, 280);
  struct Case {
    double x;
    Color hue;
    double cursor;
  };
  // The position is held within the strip and the cursor stands 22 to its left: 140 − 22 = 118,
  // and 900 counts as 280, which gives 258. Both ends are red because the hues run full circle.
  const std::vector<Case> cases = {
      {0, Opaque(255, 0, 0), -22}, {width / 2, Opaque(0, 255, 255), 118}, {width, Opaque(255, 0, 0), 258}, {900, Opaque(255, 0, 0), 258}};
  for (const auto& c : cases) {
    picker->TranslateCursor(strip, c.x);
    EXPECT_EQ(picker->Hue(), c.hue) << c.x;
    EXPECT_EQ(picker->HueCursorTransform()->X(), c.cursor) << c.x;
    // At the white corner of the square every hue mixes to white.
    EXPECT_EQ(picker->PickedColor(), Opaque(255, 255, 255));
  }
}

TEST_F(ColorPickerTest, TheLoneHueSliderReadsTheHueAtTheCursorsEdgeAndTellsNobody) {
  auto slider = Lumiva::ColorPicker::HueSlider::Create();
  slider->Width(280);
  Show(slider);
  int raised = 0;
  slider->HueChanged.add([&](const auto&, auto&) { ++raised; });
  auto strip = XamlReader::GetPart<Grid>(*slider, "guyner");
  // Without the picker's +10 the middle of the strip is not yet cyan.
  slider->TranslateCursor(strip, 140);
  // This hue still lies on the green side of cyan, while the picker gives full cyan at the same
  // position.
  EXPECT_EQ(slider->Hue(), Opaque(0, 255, 200));
  EXPECT_EQ(XamlReader::GetPart<TranslateTransform>(*slider, "ty")->X(), 118);
  Rect bounds = Bounds(*strip);
  Press({bounds.X + 5, bounds.Y + 5});
  Move({bounds.X + 60, bounds.Y + 5});
  Release({bounds.X + 60, bounds.Y + 5});
  dispatcher->RunUntilIdle();
  EXPECT_NE(slider->Hue(), Opaque(0, 255, 200));
  // Neither the direct call nor the mouse drag has raised HueChanged, although both moved the hue.
  EXPECT_EQ(raised, 0);
}

TEST_F(ColorPickerTest, TheSquareMixesTheHueWithWhiteAndBlackByTruncation) {
  auto picker = ShownPicker();
  auto shade = Part(*picker, "Shade");
  const double w = shade->ActualWidth();
  const double h = shade->ActualHeight();
  // Fixes the hue at red, on which the mixed colours below depend.
  picker->TranslateCursor(Part(*picker, "hueGrid"), 0);
  // The top right corner is the unmixed hue; white comes in towards the left and black towards the
  // bottom.
  picker->TranslateEllips(shade, {w, 0});
  EXPECT_EQ(picker->PickedColor(), Opaque(255, 0, 0));
  EXPECT_EQ(picker->Palette()->Color(), Opaque(255, 0, 0));
  picker->TranslateEllips(shade, {w / 2, h / 2});
  // white = 255 − 255 × 0.5 = 127.5 → 127, then 0.5 × 127 = 63.5 → 63.
  EXPECT_EQ(picker->PickedColor(), Opaque(127, 63, 63));
  // Both coordinates lie outside the square and are held at its lower left corner, where the
  // colour is black.
  picker->TranslateEllips(shade, {-40, h * 3});
  EXPECT_EQ(picker->SelectionTransform()->X(), 0);
  EXPECT_EQ(picker->SelectionTransform()->Y(), h);
  EXPECT_EQ(picker->PickedColor(), Opaque(0, 0, 0));
}

TEST_F(ColorPickerTest, ADragOnTheSquareWritesTheCheckedStop) {
  auto picker = ShownPicker();
  // Selects the stop that is to receive the colour.
  picker->FirstStopButton()->IsChecked(true);
  auto shade = Part(*picker, "Shade");
  Rect bounds = Bounds(*shade);
  Press({bounds.X + 10, bounds.Y + 10});
  // The move ends outside the square, so the drag has to go on past its edge. The position is held
  // at the lower right corner, which is black.
  Move({bounds.X + bounds.Width + 50, bounds.Y + bounds.Height + 50});
  Release({bounds.X + bounds.Width + 50, bounds.Y + bounds.Height + 50});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(picker->FirstGradientStop()->Color(), Opaque(0, 0, 0));
  EXPECT_EQ(picker->ColorText(), "#000000");
}

TEST_F(ColorPickerTest, ANewColourGoesOnlyToTheSelectedStop) {
  auto picker = ShownPicker();
  auto shade = Part(*picker, "Shade");
  // Picks the top right corner. No hue has been chosen yet, so the colour is red.
  auto touch = [&] { picker->TranslateEllips(shade, {shade->ActualWidth(), 0}); };
  // The brushes are kept to compare pointers, so a stop that is given a new brush is noticed even
  // if the colour is the same.
  auto firstDefault = picker->FirstGradientStop();
  auto secondDefault = picker->SecondGradientStop();
  ASSERT_EQ(firstDefault->Color(), Opaque(255, 255, 255));

  // Solid colour mode with neither stop selected: nothing is written.
  picker->IsColor(true);
  touch();
  EXPECT_EQ(picker->FirstGradientStop(), firstDefault);
  EXPECT_EQ(picker->SecondGradientStop(), secondDefault);
  // An undetermined second stop counts only in gradient mode.
  picker->SecondStopButton()->IsChecked(std::nullopt);
  touch();
  EXPECT_EQ(picker->SecondGradientStop(), secondDefault);
  // The palette's colour ignores the mode.
  ColorsGrid::ColorChangedArgs picked(Opaque(1, 2, 3), Color{});
  picker->ColorsGrid_onChanged(picker->Palette(), picked);
  EXPECT_EQ(picker->SecondGradientStop()->Color(), Opaque(1, 2, 3));
  // The second button is still undetermined. In gradient mode that counts as selected, so the
  // touch that wrote nothing before now writes red.
  picker->IsColor(false);
  touch();
  EXPECT_EQ(picker->SecondGradientStop()->Color(), Opaque(255, 0, 0));
  EXPECT_EQ(picker->FirstGradientStop(), firstDefault);

  // With the first button checked and the second undetermined, the first stop alone takes the
  // colour and the second stays red.
  picker->FirstStopButton()->IsChecked(true);
  picker->TranslateEllips(shade, {shade->ActualWidth(), shade->ActualHeight()});
  EXPECT_EQ(picker->FirstGradientStop()->Color(), Opaque(0, 0, 0));
  EXPECT_EQ(picker->SecondGradientStop()->Color(), Opaque(255, 0, 0));
}

TEST_F(ColorPickerTest, TheStopButtonsHighlightTheirBorder) {
  auto picker = ShownPicker();
  auto brush = [](const std::shared_ptr<Border>& border) {
    return std::dynamic_pointer_cast<SolidColorBrush>(border->BorderBrush())->Color();
  };
  // The two differ only in alpha: a border that is off keeps its colour but is fully transparent.
  const Color on = Color::FromArgb(255, 0x72, 0xFF, 0xEA);
  const Color off = Color::FromArgb(0, 0x72, 0xFF, 0xEA);
  RoutedEventArgs click;
  picker->SecondStop_Click(picker->SecondStopButton(), click);
  EXPECT_EQ(picker->SecondStopButton()->IsChecked(), true);
  EXPECT_EQ(picker->FirstStopButton()->IsChecked(), false);
  EXPECT_EQ(brush(picker->SecondStopBorder()), on);
  EXPECT_EQ(brush(picker->FirstStopBorder()), off);
  // In solid colour mode the second button selects the first stop.
  picker->IsColor(true);
  Tap(Centre(Bounds(*picker->SecondStopButton())));
  EXPECT_EQ(picker->FirstStopButton()->IsChecked(), true);
  EXPECT_EQ(picker->SecondStopButton()->IsChecked(), false);
  EXPECT_EQ(brush(picker->FirstStopBorder()), on);
  EXPECT_EQ(brush(picker->SecondStopBorder()), off);
  picker->IsColor(false);
  // Tapping the second button first makes sure that the tap on the first has to move the selection
  // back.
  Tap(Centre(Bounds(*picker->SecondStopButton())));
  Tap(Centre(Bounds(*picker->FirstStopButton())));
  EXPECT_EQ(picker->FirstStopButton()->IsChecked(), true);
  EXPECT_EQ(picker->SecondStopButton()->IsChecked(), false);
}

TEST_F(ColorPickerTest, ColorTextKeepsSixLowerCaseDigitsAndTheStopsWriteIt) {
  auto picker = ShownPicker();
  // The text at the beginning has eight upper-case digits. Only a text set later is brought to the
  // short lower-case form.
  EXPECT_EQ(picker->ColorText(), "#FFFFFFFF");
  // The alpha pair FF is dropped and the other six digits become lower case.
  picker->ColorText("#FF12AB34");
  EXPECT_EQ(picker->ColorText(), "#12ab34");
  // Three digits are not accepted, and the text before them stays.
  picker->ColorText("#abc");
  EXPECT_EQ(picker->ColorText(), "#12ab34");
  picker->FirstGradientStop(std::make_shared<SolidColorBrush>(Opaque(0xAA, 0xBB, 0xCC)));
  EXPECT_EQ(picker->ColorText(), "#aabbcc");
  picker->IsColor(true);
  // In solid colour mode the second stop leaves the text alone. The same brush colour set in
  // gradient mode below does write it.
  picker->SecondGradientStop(std::make_shared<SolidColorBrush>(Opaque(1, 2, 3)));
  EXPECT_EQ(picker->ColorText(), "#aabbcc");
  picker->IsColor(false);
  picker->SecondGradientStop(std::make_shared<SolidColorBrush>(Opaque(1, 2, 3)));
  EXPECT_EQ(picker->ColorText(), "#010203");
}

TEST_F(ColorPickerTest, TheSearchRequestReadsTheLowerCaseColourText) {
  auto picker = ShownPicker();
  // The request writes to the selected stop, so one has to be checked first.
  picker->FirstStopButton()->IsChecked(true);
  picker->ColorText("#12ab34");
  picker->SearchTextBox_SearchRequested(picker, Platform::Runtime::EventArgs{});
  EXPECT_EQ(picker->FirstGradientStop()->Color(), Opaque(0x12, 0xAB, 0x34));
}

}  // namespace
