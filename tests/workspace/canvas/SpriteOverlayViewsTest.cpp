/*
 * Checks the views that lie over sprites on the board: their outlines, the gestures they pass on,
 * and where they put each sprite's layer on the swap chain's grid. A test builds a sprite through
 * the factory, binds it to a view, puts the view on the board and runs the dispatcher until idle,
 * so loading and layout are finished before anything is read. Resizing the host then moves the
 * centred board, which shows whether a view still follows layout. The last test covers the items
 * control that hosts such views, and needs no sprite.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/PolygonSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "editor/workspace/views/BrushesSpriteView.h"
#include "editor/workspace/views/CollageFrameSpriteView.h"
#include "editor/workspace/views/SpritesItemsControl.h"
#include "editor/workspace/views/StaticSpriteView.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "editor/workspace/views/WindowSpriteView.h"
#include "engine/brushes/CollageBrushInfo.h"
#include "engine/brushes/TemplateBrushInfo.h"
#include "engine/core/Layer.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/PointerInput.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/window/Window.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::Views::BrushesSpriteView;
using LumivaPro::Views::CollageFrameSpriteView;
using LumivaPro::Views::StaticSpriteView;
using LumivaPro::Views::WindowSpriteView;
using Platform::UI::Point;
using Platform::UI::Visibility;

namespace {

// Sprite views on a 400 × 300 board (a canvas, as the drawing view's items panel is) centred in the 1000 × 600 host, so the board stands at
// (300, 150) on the swap chain's grid and moves when the host is resized.
class SpriteOverlayTest : public FrameTest {
 protected:
  // The base set-up comes first because the host and dispatcher used below belong to it. The
  // sprite kinds are registered here, before any test asks the factory for one of them.
  void SetUp() override {
    FrameTest::SetUp();
    CollageFrameSpriteViewModel::RegisterKind();
    WindowSpriteViewModel::RegisterKind();
    RunoutSpriteViewModel::RegisterKind();
    PolygonSpriteViewModel::RegisterKind();
    // The same size as the host, so positions on the grid and on the swap chain use one scale.
    CanvasValues::SwapChainActualSize(CanvasSize(1000, 600));
    photo = WritePicture("Photos/overlay.png", Lumiva::Testing::Gradient(200, 100));
    board = std::make_shared<Platform::UI::Canvas>();
    board->Width(400);
    board->Height(300);
    host->Children().Append(board);
    dispatcher->RunUntilIdle();
  }
  // The board is let go before the base fixture takes down the rest of the interface.
  void TearDown() override {
    board.reset();
    FrameTest::TearDown();
  }

  // Waits for the factory's asynchronous result and casts it to the expected kind. A sprite of
  // another kind gives null, and the tests use the pointer without checking it, so the resource
  // type must match the Sprite argument.
  template <class Sprite>
  std::shared_ptr<Sprite> Create(const std::shared_ptr<ResourceContext>& resource, std::optional<std::string> tool) {
    return std::dynamic_pointer_cast<Sprite>(Await(SpriteFactory::CreateSprite(resource, common, service, tool)));
  }
  // Builds a collage cell from a frame outline. The tests give corners between 0 and 1, so {0, 0}
  // to {0.5, 1} is the left half at full height.
  std::shared_ptr<CollageFrameSpriteViewModel> Cell(std::vector<Point> points) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Collage;
    resource->ItemVFile = photo;
    resource->CollageFramePath = std::make_shared<std::vector<Point>>(std::move(points));
    resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
    return Create<CollageFrameSpriteViewModel>(resource, "CollageGridToolModel");
  }
  // A polygon window, or a rounded rectangle with a radius.
  std::shared_ptr<WindowSpriteViewModel> Window(float radius = 0) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::CollageImage;
    resource->ItemVFile = photo;
    resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
    // The outline is text, x,y pairs parted by spaces: here a square from a quarter to three
    // quarters in both directions.
    resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollagePath,
                                            std::string("0.25,0.25 0.75,0.25 0.75,0.75 0.25,0.75"));
    resource->ResourceInitialSettings->Item(ResourceSettings::Rotate, 0.0F);
    // The radius is set only when positive. Leaving the setting out is what gives the polygon
    // outline, while Window(12) gives the rounded rectangle.
    if (radius > 0) resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollageRadius, radius);
    return Create<WindowSpriteViewModel>(resource, std::nullopt);
  }
  std::shared_ptr<RunoutSpriteViewModel> Radial() {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Stretch;
    resource->Text = "Radial";
    resource->ItemVFile = photo;
    return Create<RunoutSpriteViewModel>(resource, std::nullopt);
  }

  // The sprite is bound before the view joins the board, so it is already there when the view
  // loads. Running until idle completes the load and the first layout pass.
  template <class View, class Sprite>
  std::shared_ptr<View> Over(std::shared_ptr<View> view, const std::shared_ptr<Sprite>& sprite) {
    view->ViewModel(sprite);
    board->Children().Append(view);
    dispatcher->RunUntilIdle();
    return view;
  }
  // Finds the view by identity and stops after removing it, since removal shifts the later
  // indices. A view that is not on the board is left alone, and the dispatcher still runs so that
  // unloading completes.
  void TakeOut(const std::shared_ptr<Platform::UI::UIElement>& view) {
    auto& children = board->Children();
    for (std::size_t i = 0; i < children.Size(); ++i)
      if (children.GetAt(i) == view) {
        children.RemoveAt(i);
        break;
      }
    dispatcher->RunUntilIdle();
  }
  // The board is centred, so it moves by half the change: from 1000 to 800 its left edge goes from
  // 300 to 200.
  void ResizeHost(double width) {
    host->Width(width);
    dispatcher->RunUntilIdle();
  }
  // The board's origin on the swap chain's grid.
  Point Board() const { return host->PointFromRoot(board->TransformToRoot().Transform(Point{})); }

  std::shared_ptr<Lumiva::IO::VFile> photo;
  std::shared_ptr<Platform::UI::Canvas> board;
};

double Thickness(const Platform::UI::Shape& shape) { return shape.StrokeThickness(); }

// Both window shapes use the same view class, so the view has to pick the path or the rectangle
// from the sprite it is given.
TEST_F(SpriteOverlayTest, OnlyTheSelectedCellIsOutlinedAndAWindowShowsExactlyOneOutline) {
  auto cell = Cell({{0, 0}, {0.5F, 0}, {0.5F, 1}, {0, 1}});
  auto cellView = Over(CollageFrameSpriteView::Create(), cell);
  auto polygon = Window();
  auto polygonView = Over(WindowSpriteView::Create(), polygon);
  auto rounded = Window(12);
  auto roundedView = Over(WindowSpriteView::Create(), rounded);

  EXPECT_EQ(polygonView->SpritePath()->Visibility(), Visibility::Visible);
  EXPECT_EQ(polygonView->SpriteRectangle()->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(roundedView->SpritePath()->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(roundedView->SpriteRectangle()->Visibility(), Visibility::Visible);
  EXPECT_EQ(roundedView->SpriteRectangle()->RadiusX(), rounded->RadiusX());
  EXPECT_EQ(roundedView->SpriteRectangle()->Width(), rounded->Width());
  // Comparing raw pointers shows that the path displays the sprite's own geometry object and not
  // an equal copy.
  EXPECT_EQ(polygonView->SpritePath()->Data().get(), polygon->FramePath().get());
  EXPECT_EQ(cellView->SpritePath()->Data().get(), cell->FramePath().get());
  EXPECT_EQ(Platform::UI::Canvas::GetLeft(*cellView->SpritePath()), cell->CanvasLeft());

  // Going back to selected at the end shows that the outline returns after it has been taken away.
  for (bool selected : {true, false, true}) {
    SCOPED_TRACE(selected);
    for (const auto& sprite : std::vector<std::shared_ptr<SpriteViewModelBase>>{cell, polygon, rounded})
      sprite->IsEnabled(selected);
    dispatcher->RunUntilIdle();
    const double expected = selected ? 3.0 : 0.0;
    EXPECT_EQ(Thickness(*cellView->SpritePath()), expected);
    EXPECT_EQ(Thickness(*polygonView->SpritePath()), expected);
    // The polygon's collapsed rectangle gets the same thickness as its path. Visibility alone
    // decides which outline is seen, so thickness must not be used to tell the two shapes apart.
    EXPECT_EQ(Thickness(*polygonView->SpriteRectangle()), expected);
    EXPECT_EQ(Thickness(*roundedView->SpriteRectangle()), expected);
  }
}

TEST_F(SpriteOverlayTest, ADragPansThePhotoOnlyInTheSelectedCellAndNeverMovesTheCell) {
  auto cell = Cell({{0, 0}, {0.5F, 0}, {0.5F, 1}, {0, 1}});
  auto cellView = Over(CollageFrameSpriteView::Create(), cell);
  auto polygon = Window();
  auto polygonView = Over(WindowSpriteView::Create(), polygon);
  auto rounded = Window(12);
  auto roundedView = Over(WindowSpriteView::Create(), rounded);
  // One row for each kind of outline. The callbacks fetch the brush info anew at each call, so
  // they read the pan as it is after the gesture. The outline is a raw pointer, kept valid by the
  // views that live to the end of the test.
  struct Pan {
    std::shared_ptr<SpriteViewModelBase> sprite;
    Platform::UI::UIElement* outline;
    std::function<float()> panX, panY;
  };
  const std::vector<Pan> pans{
      {cell, cellView->SpritePath().get(), [&] { return cell->CollageBrushInfo()->TranslationX(); },
       [&] { return cell->CollageBrushInfo()->TranslationY(); }},
      {polygon, polygonView->SpritePath().get(), [&] { return polygon->TemplateBrushInfo()->TranslationX(); },
       [&] { return polygon->TemplateBrushInfo()->TranslationY(); }},
      {rounded, roundedView->SpriteRectangle().get(), [&] { return rounded->TemplateBrushInfo()->TranslationX(); },
       [&] { return rounded->TemplateBrushInfo()->TranslationY(); }},
  };
  for (const auto& pan : pans) {
    // The label separates the cell from the windows; the polygon and the rounded window both
    // appear as "window".
    SCOPED_TRACE(pan.sprite->ResourceContext()->ResourceItemType == ResourceItemType::Collage ? "cell" : "window");
    // Position and size are kept from before both gestures, to prove at the end that only the
    // photo moved inside its frame.
    const double left = pan.sprite->CanvasLeft(), top = pan.sprite->CanvasTop();
    const float width = pan.sprite->Width(), height = pan.sprite->Height();
    const float x = pan.panX(), y = pan.panY();
    // The same gesture is sent twice, first unselected and then selected, so selection is the only
    // thing that can explain the different result.
    pan.sprite->IsEnabled(false);
    Step(*pan.outline, {}, Moved(10, 4));
    EXPECT_FLOAT_EQ(pan.panX(), x) << "not the selected cell";
    EXPECT_FLOAT_EQ(pan.panY(), y);
    pan.sprite->IsEnabled(true);
    Step(*pan.outline, {}, Moved(10, 4));
    // Only the direction is checked: a move of +10 and +4 must raise both translations, by
    // whatever scale the brush applies.
    EXPECT_GT(pan.panX(), x) << "the photo follows the gesture";
    EXPECT_GT(pan.panY(), y);
    EXPECT_EQ(pan.sprite->CanvasLeft(), left);
    EXPECT_EQ(pan.sprite->CanvasTop(), top);
    EXPECT_EQ(pan.sprite->Width(), width);
    EXPECT_EQ(pan.sprite->Height(), height);
  }
}

TEST_F(SpriteOverlayTest, EveryLayoutPassPlacesTheCellsOnTheSwapChainAndAResizeOfTheHostMovesThem) {
  auto cell = Cell({{0.25F, 0.5F}, {0.75F, 0.5F}, {0.75F, 1}, {0.25F, 1}});
  auto cellView = Over(CollageFrameSpriteView::Create(), cell);
  auto window = Window();
  auto windowView = Over(WindowSpriteView::Create(), window);
  // The board's left edge is (width - 400) / 2, so these widths put it at 300, 200 and 400. The
  // host's height stays at 600, which keeps the top at (600 - 300) / 2 = 150.
  for (double width : {1000.0, 800.0, 1200.0}) {
    SCOPED_TRACE(width);
    ResizeHost(width);
    // This local is a point and hides the fixture's canvas of the same name. It must be read after
    // the resize, as the origin changes with each width.
    const Point board = Board();
    EXPECT_EQ(board, (Point{(width - 400) / 2, 150}));
    // A cell's place is the board's origin plus its own canvas offset. The window further down is
    // expected at the board's origin itself, with no offset added.
    const Point cellAt{board.X + cell->CanvasLeft(), board.Y + cell->CanvasTop()};
    EXPECT_EQ(cell->RelativePositionToSwapChain(), cellAt);
    EXPECT_EQ(cellView->RelativePositionToSwapChain(), cellAt);
    // The layer that is drawn must get the same position as the view model, or the picture and its
    // outline would drift apart.
    EXPECT_FLOAT_EQ(cell->DxLayer()->TranslationX(), static_cast<float>(cellAt.X));
    EXPECT_FLOAT_EQ(cell->DxLayer()->TranslationY(), static_cast<float>(cellAt.Y));
    EXPECT_EQ(window->RelativePositionToSwapChain(), board);
    EXPECT_EQ(windowView->RelativePositionToSwapChain(), board);
    EXPECT_FLOAT_EQ(window->DxLayer()->TranslationX(), static_cast<float>(board.X));
    EXPECT_FLOAT_EQ(window->DxLayer()->Width(), window->Width());
  }
}

// Covers the lifetime of the layout subscription: added on load, dropped on unload, and without
// effect when no marked host is found.
TEST_F(SpriteOverlayTest, AViewFollowsLayoutOnlyWhileLoadedOnceHoweverOftenItIsAttachedAndNeverWithoutAHost) {
  auto cell = Cell({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  auto cellView = Over(CollageFrameSpriteView::Create(), cell);
  auto runout = Radial();
  auto staticView = Over(StaticSpriteView::Create(), runout);
  // Two rounds of removing and adding back. If loading added a handler without unloading taking
  // one away, the count below would be 3 instead of 1.
  for (int i = 0; i < 2; ++i) {
    TakeOut(cellView);
    TakeOut(staticView);
    board->Children().Append(cellView);
    board->Children().Append(staticView);
    dispatcher->RunUntilIdle();
  }
  EXPECT_EQ(cellView->LayoutUpdated.HandlerCount(), 1U);
  EXPECT_EQ(staticView->LayoutUpdated.HandlerCount(), 1U);

  // The positions are taken while the views are still loaded, as the values that must survive the
  // coming resize.
  const Point placed = cell->RelativePositionToSwapChain();
  const float runoutX = runout->DxLayer()->TranslationX();
  TakeOut(cellView);
  TakeOut(staticView);
  EXPECT_EQ(cellView->LayoutUpdated.HandlerCount(), 0U);
  EXPECT_EQ(staticView->LayoutUpdated.HandlerCount(), 0U);
  // At 700 the board's left edge moves from 300 to 150, so a view that still listened would change
  // the stored position.
  ResizeHost(700);
  EXPECT_EQ(cell->RelativePositionToSwapChain(), placed) << "an unloaded view no longer follows layout";
  EXPECT_EQ(runout->DxLayer()->TranslationX(), runoutX);

  // Under a grid that is not the marked host, nothing is placed or rendered.
  LumivaPro::Views::SwapChainHost::SetIsHost(*host, false);
  // New sprites are needed here: the earlier ones have already been placed, while these still hold
  // the zero positions that the checks expect to find untouched.
  auto other = Cell({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  auto unhosted = Over(CollageFrameSpriteView::Create(), other);
  auto otherRunout = Radial();
  Over(StaticSpriteView::Create(), otherRunout);
  // Forces one more layout pass, so the zeros below cannot be put down to layout not having run.
  ResizeHost(900);
  EXPECT_EQ(other->RelativePositionToSwapChain(), Point{});
  EXPECT_EQ(unhosted->RelativePositionToSwapChain(), Point{});
  EXPECT_EQ(other->DxLayer()->TranslationX(), 0);
  EXPECT_EQ(otherRunout->DxLayer()->TranslationX(), 0);
}

// Puts the two views side by side under the same resizes: the static view centres its sprite's
// layer, while the brush view must leave the translation as it was.
TEST_F(SpriteOverlayTest, AStaticViewKeepsItsSpriteAtItsCentreAndABrushViewLeavesItsLayer) {
  auto runout = Radial();
  runout->CanvasLeft(40);
  runout->CanvasTop(30);
  auto view = Over(StaticSpriteView::Create(), runout);
  auto brushed = Radial();
  brushed->CanvasLeft(40);
  auto brushView = Over(BrushesSpriteView::Create(), brushed);
  // Read after the brush view has loaded, so what is tested is that later layout passes change
  // nothing.
  const float brushedX = brushed->DxLayer()->TranslationX(), brushedY = brushed->DxLayer()->TranslationY();
  for (double width : {1000.0, 600.0}) {
    SCOPED_TRACE(width);
    ResizeHost(width);
    const Point board = Board();
    EXPECT_EQ(view->ActualWidth(), runout->Width()) << "the view is the sprite's box";
    // The layer is placed by its centre, so half the sprite's size is added to its corner. At a
    // host width of 1000 the corner is at 300 + 40 = 340 across and 150 + 30 = 180 down.
    const Point centre{board.X + 40 + runout->Width() / 2.0, board.Y + 30 + runout->Height() / 2.0};
    // The layer stores floats while the expected centre is worked out in doubles, hence the small
    // tolerance.
    EXPECT_NEAR(runout->DxLayer()->TranslationX(), centre.X, 1e-3);
    EXPECT_NEAR(runout->DxLayer()->TranslationY(), centre.Y, 1e-3);
    EXPECT_EQ(brushed->DxLayer()->TranslationX(), brushedX);
    EXPECT_EQ(brushed->DxLayer()->TranslationY(), brushedY);
  }
  // The brush view does find the host, so the unchanged layer above is not the result of a failed
  // lookup.
  EXPECT_EQ(brushView->GetMainSwapChainGrid(), host);
}

TEST_F(SpriteOverlayTest, ThePointerOverAStaticViewAndTheHandlesDragReachTheSprite) {
  auto runout = Radial();
  runout->CanvasLeft(40);
  runout->CanvasTop(30);
  runout->Activate();
  auto view = Over(StaticSpriteView::Create(), runout);
  // The handle's visibility and its drags are tested below, which has meaning only if activating
  // the sprite turned the handle on.
  ASSERT_TRUE(runout->PricelVisibility());
  EXPECT_EQ(view->Pricel()->Visibility(), Visibility::Visible);

  // The pointer comes over the view at (25, 15) of it, as the window's input reports it.
  const Point onView{25, 15};
  // Input arrives in window coordinates. Converting the point here and expecting the original back
  // at the sprite checks the view's own conversion to local coordinates.
  const Point inWindow = view->TransformToRoot().Transform(onView);
  window->Input().PointerMoved({1, Platform::UI::PointerDeviceType::Mouse, inWindow, Platform::UI::PointerButton::None});
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(runout->IsPointerOnSprite());
  EXPECT_EQ(runout->MouseCurrentPointOnThis(), onView);

  // Two drags in a row show that the offsets add up: 7 + 5 = 12 across and -3 + 1 = -2 down. A
  // handler that overwrote the offset would leave 5 and 1.
  Step(*view->Pricel(), {}, Moved(7, -3));
  Step(*view->Pricel(), {}, Moved(5, 1));
  EXPECT_EQ(view->EllipseTransform()->TranslateX(), 12);
  EXPECT_EQ(view->EllipseTransform()->TranslateY(), -2);
  // The drags move the handle's ellipse by their deltas, but the centre is taken from the pointer.
  // It stays at (25, 15) because no pointer move was reported in between.
  EXPECT_EQ(runout->Center().x, static_cast<float>(onView.X)) << "the last pointer point the view reported";
  EXPECT_EQ(runout->Center().y, static_cast<float>(onView.Y));

  // The same pointer id as in the move above, so it is that pointer which leaves.
  window->Input().PointerLeft(1);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(runout->IsPointerOnSprite());
}

TEST_F(SpriteOverlayTest, AStaticViewDrawsAPolygonWhenItLoads) {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Polygon;
  resource->ItemVFile = photo;
  auto polygon = Create<PolygonSpriteViewModel>(resource, std::nullopt);
  // The polygon must start without brushes, or the single brush found at the end could not be
  // credited to the view's loading.
  ASSERT_TRUE(polygon->DxLayer()->Brushes().empty());
  auto view = StaticSpriteView::Create();
  // Binding the sprite and showing the view are separate steps here, unlike in Over, so that a
  // check fits between them.
  view->ViewModel(polygon);
  EXPECT_TRUE(polygon->DxLayer()->Brushes().empty()) << "nothing before the view is shown";
  board->Children().Append(view);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(polygon->DxLayer()->Brushes().size(), 1U);
}

// Picks one template for every item, as the canvas's selector picks one per sprite kind.
class OneTemplateSelector : public Platform::UI::DataTemplateSelector {
 public:
  explicit OneTemplateSelector(std::shared_ptr<Platform::UI::DataTemplate> chosen) : chosen_(std::move(chosen)) {}

 protected:
  // Both overloads give the same template, so the result does not depend on whether the control
  // asks with a container or without one.
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value&) override { return chosen_; }
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value&,
                                                                 const std::shared_ptr<Platform::UI::DependencyObject>&) override {
    return chosen_;
  }

 private:
  std::shared_ptr<Platform::UI::DataTemplate> chosen_;
};

// The items control records nested controls only for a template set on it directly. The same
// template and the same two items are used in both rounds, so the way the template is supplied is
// the only difference.
TEST_F(SpriteOverlayTest, OnlyATemplateGivenDirectlyAddsNestedControlsNotOnePickedByASelector) {
  auto overlay = std::make_shared<Platform::UI::DataTemplate>();
  overlay->SetFactory([] { return std::make_shared<Platform::UI::Grid>(); });
  for (bool bySelector : {false, true}) {
    SCOPED_TRACE(bySelector);
    auto items = std::make_shared<LumivaPro::Views::SpritesItemsControl>();
    if (bySelector) items->ItemTemplateSelector(std::make_shared<OneTemplateSelector>(overlay));
    else items->ItemTemplate(overlay);
    items->Items().Add(Platform::Runtime::Value(std::string("first")));
    items->Items().Add(Platform::Runtime::Value(std::string("second")));
    board->Children().Append(items);
    dispatcher->RunUntilIdle();
    // A container for the second item proves that the items were prepared. Without this, the count
    // of 0 in the selector round could just mean that nothing had been generated yet.
    ASSERT_NE(items->ContainerFromIndex(1), nullptr) << "the platform's preparation ran";
    EXPECT_EQ(items->NestedControls().size(), bySelector ? 0U : 2U);
    // Each nested control must be the grid made by the template's factory and not a container
    // around it.
    for (const auto& nested : items->NestedControls()) EXPECT_NE(std::dynamic_pointer_cast<Platform::UI::Grid>(nested), nullptr);
  }
}

}  // namespace
