/*
 * Drives the canvas view through window input and checks what reaches the document, the engine's
 * panel and the view's own list of frames. The fixture builds the view on the canvas view model of
 * the base fixture; tests place photos at known points, let queued work and layout finish, then
 * tap, press keys or resize, and read the model back. Because the sprites, the engine surface and
 * the key handlers are live, the tests also take the view out of the window and put it back to see
 * that its subscriptions go and return.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "PanelTesting.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/SpritesGroup.h"
#include "editor/workspace/views/GroupSpriteView.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "editor/workspace/views/SpritesItemsControl.h"
#include "engine/core/SwapChainPanel.h"
#include "pages/Views/DrawingView.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/window/Window.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Views::DrawingView;
using LumivaPro::Views::NewTransformSpriteView;
using Sprite = std::shared_ptr<LumivaPro::Editor::SpriteViewModelBase>;

// The canvas view over a real document on a real engine, 1000 × 600 view units at the top left
// of the window, with its view model set before it is shown.
class DrawingViewTest : public LumivaPro::Views::Testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    view = DrawingView::Create();
    view->Width(1000);
    view->Height(600);
    view->ViewModel(canvas);
    // The editor allows taps once it has started.
    canvas->IsTapEnabled(true);
    Show(view);
  }
  // The keys and Caps Lock are let go here as well, since a failed assertion can end a test while
  // one is down. This comes before the base teardown because it needs the window. Resetting `view`
  // drops only the fixture's reference; the page holds another until the base empties the window.
  void TearDown() override {
    for (auto key : {VirtualKey::Control, VirtualKey::Shift}) window->Input().KeyUp(key);
    window->Input().SetLockState(VirtualKey::CapitalLock, false);
    view.reset();
    PanelTest::TearDown();
  }

  // A photo of `width` × `height` view units whose top-left corner is at (left, top) on the canvas,
  // its frame shown (the document collapses the frames of sprites it has not enabled).
  Sprite PhotoAt(double left, double top, float width, float height) {
    auto sprite = Photo(width, height);
    // Work queued by adding the photo runs first, so that it cannot come after the position set
    // below.
    Settle();
    sprite->CanvasLeft(left);
    sprite->CanvasTop(top);
    Settle();
    return sprite;
  }
  // A collapsed frame takes no tap, so tests call this after they change the current sprite and
  // before they tap another one.
  void ShowFrames(std::initializer_list<Sprite> sprites) {
    for (const auto& sprite : sprites) sprite->IsEnabled(true);
    Settle();
  }
  void Settle() {
    // The queue is run on both sides of the layout: first so that layout sees pending changes,
    // then for whatever the layout itself posted.
    dispatcher->RunUntilIdle();
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }
  // A left click at a point of the canvas, a second after the last so that two are not a double tap.
  void TapCanvas(double x, double y) {
    dispatcher->AdvanceTime(std::chrono::seconds(1));
    // Pointer input is in window coordinates, while the fitted canvas need not start at the view's
    // corner, so the point is mapped from the canvas grid to the window.
    const Point at = view->SwapChainParentGrid()->TransformToVisual(nullptr)->TransformPoint({x, y});
    window->Input().PointerPressed({1, PointerDeviceType::Mouse, at, PointerButton::Left});
    window->Input().PointerReleased({1, PointerDeviceType::Mouse, at, PointerButton::Left});
    dispatcher->RunUntilIdle();
  }
  void Press(VirtualKey key) {
    window->Input().KeyDown(key);
    window->Input().KeyUp(key);
    dispatcher->RunUntilIdle();
  }
  std::vector<Sprite> Selected() const { return model->SelectedSprites()->Items(); }
  // Counts frames by walking the visual tree, independently of `RegisteredFrames()`, so that the
  // two can be compared.
  std::size_t FrameCount() const {
    std::size_t count = 0;
    for (const auto& element : VisualTreeHelper::GetDescendants(*view, TreeOrder::PreOrder))
      if (std::dynamic_pointer_cast<NewTransformSpriteView>(element)) ++count;
    return count;
  }

  std::shared_ptr<DrawingView> view;
};

TEST_F(DrawingViewTest, TheEngineIsFittedIntoTheAreaAndPresentsOnTheViewsPanel) {
  const auto pixels = service->SwapChainCurrentSize();
  ASSERT_GT(pixels.Width, 0);
  // The smaller ratio wins, so the whole surface fits and keeps its proportions. For example, a
  // surface of 250 × 200 gives 4 and 3, hence a scale of 3 and a canvas of 750 × 600.
  const float scale = std::min(1000 / pixels.Width, 600 / pixels.Height);
  EXPECT_FLOAT_EQ(canvas->Width(), pixels.Width * scale);
  EXPECT_FLOAT_EQ(canvas->Height(), pixels.Height * scale);
  EXPECT_DOUBLE_EQ(view->SwapChainParentGrid()->ActualWidth(), canvas->Width());
  // Only growth past this count is asked for, because the number of presents a new photo causes is
  // not part of the rule.
  const auto before = view->FrameSurface()->PresentCount();
  PhotoAt(10, 10, 40, 30);
  window->RenderFrame();
  EXPECT_GT(view->FrameSurface()->PresentCount(), before) << "the engine draws on the view's own panel";
}

TEST_F(DrawingViewTest, ATapSelectsTheTopmostSpriteUnderIt) {
  auto lower = PhotoAt(100, 100, 200, 150);
  auto upper = PhotoAt(200, 150, 200, 150);
  model->CurrentSprite(lower);
  ShowFrames({lower, upper});
  // The photos cover x 100–300, y 100–250 and x 200–400, y 150–300, so (250, 200) lies in both and
  // the later one must win. The next point, (120, 120), lies in the lower one alone.
  TapCanvas(250, 200);
  EXPECT_EQ(model->CurrentSprite(), upper);
  ShowFrames({lower});
  TapCanvas(120, 120);
  EXPECT_EQ(model->CurrentSprite(), lower);
  // Group view is switched on first so that the tap on empty canvas has something to switch off;
  // (900, 560) is clear of both photos.
  model->IsGroupView(true);
  TapCanvas(900, 560);
  EXPECT_EQ(model->CurrentSprite(), lower) << "empty canvas keeps the current sprite";
  EXPECT_FALSE(model->IsGroupView());
}

TEST_F(DrawingViewTest, ModifiersChooseHowATapSelects) {
  // `addsToSelection` false means that the tap makes the sprite current instead; `groupView` is
  // the value `IsGroupView` must have after the tap.
  struct Case {
    const char* name;
    bool control, shift, capsLock;
    bool addsToSelection, groupView;
  };
  const Case cases[] = {
      {"Control", true, false, false, true, false},
      {"Shift", false, true, false, true, true},
      {"Control+Shift acts as Control", true, true, false, true, false},
      {"Control with Caps Lock on", true, false, true, true, false},
      {"Caps Lock alone selects", false, false, true, false, false},
  };
  auto first = PhotoAt(100, 100, 100, 100);
  auto second = PhotoAt(400, 100, 100, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with `first` current, group view off and nothing selected, so nothing
    // carries over from the case before. `Selected()` returns a vector of its own, which keeps the
    // loop valid while sprites are removed from the selection.
    model->CurrentSprite(first);
    model->IsGroupView(false);
    for (const auto& sprite : Selected()) model->RemoveSpriteFromSelection(sprite);
    ShowFrames({second});
    // The lock state is set apart from the key events, so the Caps Lock cases tap with the lock on
    // but with no Caps Lock key held down.
    window->Input().SetLockState(VirtualKey::CapitalLock, c.capsLock);
    if (c.control) window->Input().KeyDown(VirtualKey::Control);
    if (c.shift) window->Input().KeyDown(VirtualKey::Shift);
    TapCanvas(450, 150);
    window->Input().KeyUp(VirtualKey::Control);
    window->Input().KeyUp(VirtualKey::Shift);
    const auto selected = Selected();
    const bool added = std::find(selected.begin(), selected.end(), second) != selected.end();
    EXPECT_EQ(added, c.addsToSelection);
    EXPECT_EQ(model->IsGroupView(), c.groupView);
    // What is current after an adding tap is left open here; only a plain selection has to move it
    // to `second`.
    if (!c.addsToSelection) {
      EXPECT_EQ(model->CurrentSprite(), second);
    }
  }
}

TEST_F(DrawingViewTest, TheGroupFrameFollowsTheDocument) {
  auto photo = PhotoAt(100, 100, 100, 100);
  model->CurrentSprite(photo);
  Settle();
  const auto& group = *view->GroupView();
  EXPECT_EQ(group.SpritesModel(), model);
  ASSERT_TRUE(model->CurrentGroup());
  EXPECT_EQ(group.ViewModel(), model->CurrentGroup());
  for (bool shown : {true, false}) {
    model->IsGroupView(shown);
    // The group frame's visibility is read only after settling, and the loop hides it last to show
    // that it follows the model both ways.
    Settle();
    EXPECT_EQ(group.Visibility(), shown ? Visibility::Visible : Visibility::Collapsed);
  }
}

// The same point is tapped three times. The frame of `second` is shown from the start, and the
// last tap, with both obstacles gone, does select it, which proves that the first two were ignored
// and did not simply miss.
TEST_F(DrawingViewTest, CropModeAndDisabledTapsIgnoreTaps) {
  auto first = PhotoAt(100, 100, 100, 100);
  auto second = PhotoAt(400, 100, 100, 100);
  model->CurrentSprite(first);
  ShowFrames({second});
  // Crop mode is set on the current sprite, not on the one tapped: while it lasts, a tap elsewhere
  // must not change the current sprite.
  first->IsCropeMode(true);
  TapCanvas(450, 150);
  EXPECT_EQ(model->CurrentSprite(), first);
  first->IsCropeMode(false);
  canvas->IsTapEnabled(false);
  Settle();
  EXPECT_FALSE(view->IsTapEnabled()) << "bound to the view model";
  TapCanvas(450, 150);
  EXPECT_EQ(model->CurrentSprite(), first);
  canvas->IsTapEnabled(true);
  Settle();
  TapCanvas(450, 150);
  EXPECT_EQ(model->CurrentSprite(), second);
}

TEST_F(DrawingViewTest, AResizeScalesTheSpritesWithTheCanvas) {
  auto photo = PhotoAt(100, 60, 200, 100);
  const float width = canvas->Width(), height = canvas->Height();
  view->Width(500);
  view->Height(300);
  Settle();
  // Halving both sides of the view halves the fitted scale, so the photo goes from 200 wide at
  // left 100 to about 100 wide at left 50. The measured ratio is used for the photo so that
  // rounding in the canvas size is not counted against it.
  const float ratio = canvas->Width() / width;
  EXPECT_NEAR(ratio, 0.5, 1e-4);
  EXPECT_NEAR(canvas->Height() / height, 0.5, 1e-4);
  EXPECT_NEAR(photo->Width(), 200 * ratio, 0.01);
  EXPECT_NEAR(photo->CanvasLeft(), 100 * ratio, 0.01);
}

TEST_F(DrawingViewTest, ArrowsMoveAndDeleteRemovesOnlyWhenNothingTakesTheKeys) {
  auto photo = PhotoAt(100, 100, 100, 100);
  model->CurrentSprite(photo);
  // One press of an arrow moves the sprite by 5 units, here from 100 to 105.
  Press(VirtualKey::Right);
  EXPECT_DOUBLE_EQ(photo->CanvasLeft(), 105);
  Press(VirtualKey::Down);
  EXPECT_DOUBLE_EQ(photo->CanvasTop(), 105);

  auto box = std::make_shared<TextBox>();
  page->Children().Append(box);
  Settle();
  // With focus in a text box, Left and Delete belong to the text, so the sprite must neither move
  // nor go.
  ASSERT_TRUE(window->Input().SetFocusedElement(box, FocusState::Keyboard));
  Press(VirtualKey::Left);
  Press(VirtualKey::Delete);
  EXPECT_DOUBLE_EQ(photo->CanvasLeft(), 105) << "typing keeps the sprite";
  EXPECT_TRUE(model->Sprites()->Contains(photo));
  // Focus is taken off the box so that in the next block the overlay alone can hold the keys back.
  window->Input().SetFocusedElement(nullptr, FocusState::Programmatic);

  {
    // The overlay is held for this block only; the Delete after the block must work again.
    auto overlay = window->AddOverlay();
    Press(VirtualKey::Left);
    Press(VirtualKey::Delete);
    EXPECT_DOUBLE_EQ(photo->CanvasLeft(), 105) << "a dialog or flyout over the page keeps the sprite";
    EXPECT_TRUE(model->Sprites()->Contains(photo));
  }
  Press(VirtualKey::Delete);
  EXPECT_FALSE(model->Sprites()->Contains(photo));
}

TEST_F(DrawingViewTest, UnloadingDetachesEverythingAndAReloadAttachesEachOnce) {
  auto photo = PhotoAt(100, 100, 100, 100);
  model->CurrentSprite(photo);
  ASSERT_EQ(view->RegisteredFrames().size(), FrameCount());
  ASSERT_EQ(FrameCount(), 1U);
  // The second round shows up anything the first reload left behind or attached twice.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    page->Children().Clear();
    Settle();
    // These events belong to the window, which outlives the view's stay in it, so a handler left
    // there would go on being called for an unloaded view.
    EXPECT_FALSE(window->Rendering.HasHandlers());
    EXPECT_FALSE(window->KeyDown.HasHandlers());
    EXPECT_TRUE(view->RegisteredFrames().empty());
    Show(view);
    Settle();
    EXPECT_EQ(view->RegisteredFrames().size(), 1U);
    const double left = photo->CanvasLeft();
    Press(VirtualKey::Right);
    // A second key handler would move the sprite by 10 instead of 5.
    EXPECT_DOUBLE_EQ(photo->CanvasLeft(), left + 5) << "one key handler";
    canvas->IsTapEnabled(false);
    EXPECT_FALSE(view->IsTapEnabled()) << "the bindings follow the view model again";
    canvas->IsTapEnabled(true);
  }
}

TEST_F(DrawingViewTest, AFrameLoadedAgainIsUpdatedOncePerFrameAndLeavesWhenItUnloads) {
  auto first = PhotoAt(100, 100, 100, 100);
  auto second = PhotoAt(300, 100, 100, 100);
  ASSERT_EQ(view->RegisteredFrames().size(), 2U);
  // The sprites' overlays taken out and put back: each frame unloads and loads again.
  auto& children = view->SwapChainParentGrid()->Children();
  auto items = view->Sprites();
  // `items` keeps the overlays alive while they are out of the tree, so the same objects load
  // again.
  children.Remove(items);
  Settle();
  EXPECT_TRUE(view->RegisteredFrames().empty());
  children.InsertAt(1, items);
  Settle();
  ASSERT_EQ(view->RegisteredFrames().size(), 2U);
  // A count of two would also fit one frame registered twice, so the entries must differ too.
  EXPECT_NE(view->RegisteredFrames()[0], view->RegisteredFrames()[1]);
  // A removed sprite's frame leaves the list.
  model->Remove(first);
  Settle();
  ASSERT_EQ(view->RegisteredFrames().size(), 1U);
  EXPECT_EQ(view->RegisteredFrames()[0]->ViewModel(), std::dynamic_pointer_cast<LumivaPro::Editor::TransformSpriteBase>(second));
}

TEST_F(DrawingViewTest, IdleFramesPresentNothing) {
  PhotoAt(100, 100, 100, 100);
  PhotoAt(300, 200, 80, 60);
  // These frames let the drawing caused by the new photos finish before the count is taken; the
  // sixty that follow change nothing and so must not present.
  window->RenderFrame();
  window->RenderFrame();
  const auto settled = view->FrameSurface()->PresentCount();
  for (int i = 0; i < 60; ++i) window->RenderFrame();
  EXPECT_EQ(view->FrameSurface()->PresentCount(), settled);
}

}  // namespace
