/*
 * Drives the lasso and the shape eraser over a photo with pointer events and checks what was
 * erased, in the sprite's state and in the presented frame. A tool is started on the host first,
 * and the shape eraser also needs a chosen shape before a press counts. The pointer position comes
 * from the sprite's current point, so that is set before an event is sent. The shape eraser
 * finishes its release asynchronously, so its tests await the pending release before they look at
 * the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "WorkspaceTestSupport.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/workspace/tools/EraserToolModel.h"
#include "editor/workspace/tools/LassoToolModel.h"
#include "editor/workspace/tools/ShapeEraseToolModel.h"
#include "engine/brushes/LassoEraserBrush.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Point;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

namespace {

// A 10 × 10 square whose path data is compared word for word once the shape is chosen.
constexpr char kSquareSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
    "<path d=\"M0 0 L10 0 L10 10 L0 10 Z\" fill=\"#000000\"/></svg>";

class EraseToolsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    UseWorkspaceTools();
    ImageSpriteViewModel::RegisterKind();
    service->SetUpSwapChainSize(CanvasSize(Width, Height));
    lasso = std::dynamic_pointer_cast<LassoToolModel>(ToolModelBase::Resolve(ToolKind::LassoToolModel));
    shape = std::dynamic_pointer_cast<ShapeEraseToolModel>(ToolModelBase::Resolve(ToolKind::ShapeEraseToolModel));
    Lumiva::Testing::WriteText(folders.Local() / "Shapes" / "square.svg", kSquareSvg);
  }

  std::shared_ptr<SpritesModel> Document() const { return host->document; }
  // The picture has 40 × 30 pixels and is shown at 80 × 60, so two view units make one picture
  // pixel.
  Sprite AddPhoto() { return WorkspaceTest::AddPhoto(40, 30, 80, 60); }
  // Presses at the first point, moves through the others and releases.
  template <class Tool>
  void Drag(Tool& tool, SpriteViewModelBase& sprite, const std::vector<Point>& points) {
    // The sprite's point is updated ahead of each event because the tools read it from there. The
    // first point is pressed and then also moved to, and the list must not be empty, as its front
    // and back are read.
    sprite.MouseCurrentPointOnThis(points.front());
    tool.OnPointerPressed(points.front(), host);
    for (const auto& point : points) {
      sprite.MouseCurrentPointOnThis(point);
      tool.OnPointerMoved(point, host, true);
    }
    tool.OnPointerReleased(points.back(), host);
  }
  static std::shared_ptr<GroupResource> ShapeGroup(const std::string& text) {
    auto item = std::make_shared<ResourceContext>();
    item->Text = text;
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    return group;
  }
  // The text holds the shape's address, a star and a label; the part before the star is what the
  // tool and the sprite keep.
  void ChooseSquare() {
    Await(shape->OnResourceItemSelected(Document(), ShapeGroup("ms-appdata:///local/Shapes/square.svg*square")));
  }

  std::shared_ptr<LassoToolModel> lasso;
  std::shared_ptr<ShapeEraseToolModel> shape;

};

}  // namespace

TEST_F(EraseToolsTest, ALassoClosesWhenItsEndsLieWithin50UnitsOnBothAxes) {
  struct Case {
    Point end;
    bool closes;
  };
  // The drag starts at (10, 10), so 60 and -40 are exactly 50 away and still close, while 60.1 is
  // 50.1 away and does not. The axes are judged separately: (60, 60) closes although it is about
  // 70.7 away in a straight line.
  const std::vector<Case> cases = {
      {{60, 60}, true}, {{-40, -40}, true}, {{60.1, 10}, false}, {{10, 60.1}, false}, {{10, -40.1}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.end.X) + "," + std::to_string(c.end.Y));
    auto photo = AddPhoto();
    Await(lasso->Start(host));
    Drag(*lasso, *photo, {{10, 10}, {40, 20}, {30, 40}, c.end});
    EXPECT_FALSE(lasso->IsPressed());
    EXPECT_EQ(photo->EraseOccured(), c.closes);
    // An open outline stays drawn; a closed one is erased and cleared.
    EXPECT_EQ(photo->Points()->Empty(), c.closes);
    if (c.closes) {
      ASSERT_NE(lasso->Brush(), nullptr);
      // Four points give four touches, although the first one is both pressed and moved to.
      EXPECT_EQ(lasso->Brush()->Touches().size(), 4U);
    }
  }
}

TEST_F(EraseToolsTest, ALassoMapsItsTouchesToLayerPixels) {
  auto photo = AddPhoto();
  Await(lasso->Start(host));
  Drag(*lasso, *photo, {{10, 10}, {41, 20}, {31, 45}, {11, 11}});
  ASSERT_NE(lasso->Brush(), nullptr);
  const auto& touches = lasso->Brush()->Touches();
  ASSERT_EQ(touches.size(), 4U);
  // View units are halved on the way to the layer: 41 × 40 / 80 = 20.5 across and 45 × 30 / 60 =
  // 22.5 down.
  EXPECT_FLOAT_EQ(touches[1]->Point().x, 20.5F);
  EXPECT_FLOAT_EQ(touches[2]->Point().y, 22.5F);
}

TEST_F(EraseToolsTest, AnEmptyOutlineErasesNothing) {
  auto photo = AddPhoto();
  const auto before = Frame();
  Await(lasso->Start(host));
  // Press and release without a move between them leave no outline, so no brush is made.
  lasso->OnPointerPressed({}, host);
  lasso->OnPointerReleased({}, host);
  EXPECT_FALSE(lasso->IsPressed());
  EXPECT_FALSE(photo->EraseOccured());
  EXPECT_EQ(lasso->Brush(), nullptr);
  EXPECT_EQ(Frame(), before);
}

TEST_F(EraseToolsTest, ALassoEraseChangesThePictureAndKeepsTheBackupOfItsPictureBefore) {
  auto photo = AddPhoto();
  // The pixels are read out before the drag, since the erase changes the layer's picture and the
  // backup has to match what was there earlier.
  const auto pictureBefore = TexturePixels(photo->GetEraseableLayer()->GetTexture());
  const auto frameBefore = Frame();
  ASSERT_EQ(photo->TempImage(), nullptr);
  Await(lasso->Start(host));
  Drag(*lasso, *photo, {{4, 4}, {70, 4}, {70, 50}, {4, 50}, {5, 5}});
  ASSERT_NE(photo->TempImage(), nullptr);
  EXPECT_EQ(TexturePixels(photo->TempImage()), pictureBefore);
  EXPECT_NE(Frame(), frameBefore);
}

TEST_F(EraseToolsTest, WithoutACurrentSpriteTheLassoIsInert) {
  Await(lasso->Start(host));
  lasso->OnPointerPressed({}, host);
  lasso->OnPointerMoved({}, host, true);
  lasso->OnPointerReleased({}, host);
  EXPECT_EQ(lasso->Brush(), nullptr);
}

TEST_F(EraseToolsTest, AShapeDraggedUpAndLeftErasesTheSmallestShapeAtThePressPoint) {
  auto photo = AddPhoto();
  // One view unit per picture pixel, the whole layer on the board from its top left (the layer is
  // placed by its centre), so the frame shows the cut where the view has it.
  photo->Width(40);
  photo->Height(30);
  photo->RenderSprite({20, 15});
  Await(shape->Start(host));
  EXPECT_TRUE(photo->IsShapeErase());
  ChooseSquare();
  EXPECT_EQ(photo->ShapeUrl(), "ms-appdata:///local/Shapes/square.svg");
  EXPECT_EQ(photo->PathData(), "M0 0 L10 0 L10 10 L0 10 Z");
  // The empty points passed to the tool below have no effect on the result; the start point
  // recorded is the sprite's own.
  photo->MouseCurrentPointOnThis({20, 15});
  shape->OnPointerPressed({}, host);
  EXPECT_EQ(photo->ShapeStartPointX(), 20);
  EXPECT_EQ(photo->ShapeStartPointY(), 15);
  photo->MouseCurrentPointOnThis({12, 8});
  shape->OnPointerMoved({}, host, true);
  // The drag goes 8 left and 7 up, yet the shape is 10 × 10 and is still laid right and down from
  // the press point.
  EXPECT_EQ(photo->ShapeWidth(), 10);
  EXPECT_EQ(photo->ShapeHeight(), 10);
  shape->OnPointerReleased({}, host);
  Await(shape->PendingRelease());
  EXPECT_TRUE(photo->EraseOccured());
  // The drawn shape is reset to no width once the erase is done, so the preview does not stay on
  // the sprite.
  EXPECT_EQ(photo->ShapeWidth(), 0);
  // Presents a new frame; the front buffer and the pixels below are read from it.
  Frame();
  ASSERT_NE(panel->FrontBuffer(), nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*panel->FrontBuffer(), "shape_erase_up_left"));
  // The cut is the 10 × 10 square from the press point: inside transparent, around it untouched.
  EXPECT_EQ(PresentedPixel(25, 20).a, 0);
  // The cut spans 20 to 30 across and 15 to 25 down. These three points lie two units outside it:
  // to the left, above, and beyond the lower right corner.
  EXPECT_EQ(PresentedPixel(18, 20).a, 255);
  EXPECT_EQ(PresentedPixel(25, 13).a, 255);
  EXPECT_EQ(PresentedPixel(32, 27).a, 255);
}

TEST_F(EraseToolsTest, PressingBeforeAShapeWasChosenRecordsNothing) {
  auto photo = AddPhoto();
  Await(shape->Start(host));
  photo->MouseCurrentPointOnThis({30, 24});
  shape->OnPointerPressed({}, host);
  EXPECT_FALSE(shape->IsPressed());
  EXPECT_EQ(photo->ShapeStartPointX(), 0);
}

TEST_F(EraseToolsTest, AReleaseWithoutAPressErasesNothing) {
  auto photo = AddPhoto();
  Await(shape->Start(host));
  ChooseSquare();
  // The size is set by hand to show that a shape with an extent is not enough: without a press the
  // release does nothing.
  photo->ShapeWidth(20);
  photo->ShapeHeight(20);
  const auto before = Frame();
  shape->OnPointerReleased({}, host);
  Await(shape->PendingRelease());
  EXPECT_FALSE(photo->EraseOccured());
  EXPECT_EQ(Frame(), before);
}

TEST_F(EraseToolsTest, OnlyPackageAndLocalDataShapesAreAcceptedAndARefusalChangesNothing) {
  auto photo = AddPhoto();
  Await(shape->Start(host));
  ChooseSquare();
  // The refused texts cover other schemes, a relative and a bare path, another application data
  // folder, and an address that begins with the accepted local prefix but climbs out of it.
  for (const char* text : {"file:///etc/passwd*x", "Shapes/square.svg*x", "/etc/passwd", "ms-appdata:///temp/x.svg*x",
                           "ms-appdata:///local/../../etc/passwd*x", "https://example.com/a.svg*x"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Await(shape->OnResourceItemSelected(Document(), ShapeGroup(text))), Platform::Runtime::ArgumentException);
    EXPECT_EQ(shape->ShapePath(), "ms-appdata:///local/Shapes/square.svg");
    EXPECT_EQ(photo->ShapeUrl(), "ms-appdata:///local/Shapes/square.svg");
  }
  // A file that cannot be parsed, a missing file and an item with no text fail too, and the square
  // chosen earlier stays in place after all of them.
  Lumiva::Testing::WriteText(folders.Local() / "Shapes" / "broken.svg", "<svg width=");
  EXPECT_ANY_THROW(Await(shape->OnResourceItemSelected(Document(), ShapeGroup("ms-appdata:///local/Shapes/broken.svg"))));
  EXPECT_THROW(Await(shape->OnResourceItemSelected(Document(), ShapeGroup("ms-appdata:///local/Shapes/none.svg"))),
               Platform::Runtime::FileNotFoundException);
  auto noText = ShapeGroup("");
  noText->ResourceItems[0]->Text.reset();
  EXPECT_THROW(Await(shape->OnResourceItemSelected(Document(), noText)), Platform::Runtime::ArgumentException);
  EXPECT_EQ(shape->ShapePath(), "ms-appdata:///local/Shapes/square.svg");
}

TEST_F(EraseToolsTest, AShapeKeptAcrossAToolChangeErasesOnTheNewTarget) {
  auto first = AddPhoto();
  Await(shape->Start(host));
  ChooseSquare();
  auto second = AddPhoto();
  // Starting another tool takes the shape mode off the current sprite, while the shape tool itself
  // keeps its path. Started again, it needs no new choice and works on the second photo.
  auto eraser = ToolModelBase::Resolve(ToolKind::EraserToolModel);
  Await(eraser->Start(host));
  EXPECT_FALSE(second->IsShapeErase());
  Await(shape->Start(host));
  EXPECT_EQ(shape->ShapePath(), "ms-appdata:///local/Shapes/square.svg");
  Drag(*shape, *second, {{10, 10}, {40, 30}});
  Await(shape->PendingRelease());
  EXPECT_TRUE(second->EraseOccured());
  EXPECT_FALSE(first->EraseOccured());
}

TEST_F(EraseToolsTest, AFailingReleaseIsLoggedOnceAndErasesNothing) {
  auto photo = AddPhoto();
  Await(shape->Start(host));
  ChooseSquare();
  // The file goes after the shape was chosen, so the failure comes up during the release. It ends
  // in the log: awaiting the pending release does not throw.
  std::filesystem::remove(folders.Local() / "Shapes" / "square.svg");
  const auto logged = Logged();
  Drag(*shape, *photo, {{10, 10}, {40, 30}});
  Await(shape->PendingRelease());
  EXPECT_FALSE(photo->EraseOccured());
  EXPECT_EQ(Logged(), logged + 1);
}

TEST_F(EraseToolsTest, DisposingTheToolCancelsAReleaseInFlight) {
  auto photo = AddPhoto();
  Await(shape->Start(host));
  ChooseSquare();
  const auto before = Frame();
  Drag(*shape, *photo, {{10, 10}, {40, 30}});
  // Drag returns while the release is still pending. Disposing the scope before the await is what
  // lets the cancellation come first; the other way round the erase would be finished.
  LumivaPro::ServiceLocator::Current()->DisposeCurrentScope();
  Await(shape->PendingRelease());
  EXPECT_FALSE(photo->EraseOccured());
  EXPECT_EQ(Frame(), before);
}

TEST_F(EraseToolsTest, ASpriteOfNoSizeMakesBothToolsDoNothing) {
  auto photo = AddPhoto();
  photo->Width(0);
  Await(lasso->Start(host));
  // The ends are one unit apart, so this outline would close on a sprite with a size. With width 0
  // there is no scale from view units to layer pixels.
  Drag(*lasso, *photo, {{0, 0}, {0, 10}, {0, 1}});
  EXPECT_FALSE(photo->EraseOccured());
  Await(shape->Start(host));
  ChooseSquare();
  Drag(*shape, *photo, {{0, 0}, {0, 30}});
  Await(shape->PendingRelease());
  EXPECT_FALSE(photo->EraseOccured());
}

