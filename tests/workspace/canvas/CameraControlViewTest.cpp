/*
 * Drives the crop control with simulated drags and checks the crop cell against the crop values
 * stored on the photo. A typical test calls Open to load a frame over a photo and turn crop mode
 * on, drags a handle or the body, then compares the cell read from the control with the values
 * read from the view model. Drag steps are relative to one another. The control keeps state
 * between drags, since a fresh one swallows its first delta, so the order of drags within a test
 * matters.
 */
#include "editor/workspace/views/CameraControlView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "CropDrags.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/shapes/RectangleGeometry.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using LumivaPro::Views::CameraControlView;
using LumivaPro::Views::NewTransformSpriteView;
using Platform::UI::Point;

namespace {

// Serves both for the cell on screen and for the photo's crop values. Left and top are measured
// from the sprite's top-left corner and go negative once the cell reaches past it.
struct CropCell {
  double left, top, width, height;
};

// Handles are pressed at their centres; every drag here starts with a step that only passes the
// tap slop, and on a fresh control that first delta is absorbed by the hand-off.
constexpr Point CropSlopStep{5, 0};

class CameraControlViewTest : public FrameTest {
 protected:
  // A photo at (100, 80) in the host, cropped: its frame loaded, crop mode on.
  void Open(float width = 200, float height = 100, float rotation = 0) {
    // Framed returns the base sprite type; crop mode and the crop values need the image type.
    photo = std::dynamic_pointer_cast<ImageSpriteViewModel>(Framed(100, 80, width, height, rotation));
    ASSERT_TRUE(photo);
    frame = Show(NewTransformSpriteView::Create(), photo);
    // Crop mode goes on after the frame has loaded, and the idle run lets queued work finish
    // before a test reads the cell or drags it.
    photo->IsCropeMode(true);
    dispatcher->RunUntilIdle();
  }
  CameraControlView& Crop() { return *frame->CropControl(); }
  // The name must match the part's name letter for letter, "RightButtom" included, because the
  // found part is dereferenced at once.
  Platform::UI::FrameworkElement& Part(const char* name) {
    return *Platform::UI::XamlReader::GetPart<Platform::UI::FrameworkElement>(Crop(), name);
  }
  void DragHandle(const char* name, std::vector<Point> steps) {
    auto& handle = Part(name);
    DragThroughInput(handle, {handle.Width() / 2, handle.Height() / 2}, steps);
  }
  // The body, pressed away from every handle.
  void DragBody(std::vector<Point> steps) { DragThroughInput(*Crop().CroppingCell(), {40, 30}, steps); }
  CropCell Cell() {
    const auto& cell = *Crop().CroppingCell();
    return {Platform::UI::Canvas::GetLeft(cell), Platform::UI::Canvas::GetTop(cell), cell.Width(), cell.Height()};
  }
  void ExpectCell(CropCell expected, const std::string& what = {}) {
    const auto cell = Cell();
    EXPECT_NEAR(cell.left, expected.left, 1e-6) << what;
    EXPECT_NEAR(cell.top, expected.top, 1e-6) << what;
    EXPECT_NEAR(cell.width, expected.width, 1e-6) << what;
    EXPECT_NEAR(cell.height, expected.height, 1e-6) << what;
    // Compared without tolerance, since InRect is held against the cell's actual values and not
    // the expected ones.
    const auto in = Crop().InRect()->Rect();
    EXPECT_EQ(in, Platform::UI::Rect(cell.left, cell.top, cell.width, cell.height)) << what << ": InRect follows";
  }
  // Reads the photo instead of the control, so a drag that moved the cell without storing the crop
  // would fail here.
  void ExpectCropValues(CropCell expected, double near = 1e-4) {
    EXPECT_NEAR(photo->CropShapeStartPointX(), expected.left, near);
    EXPECT_NEAR(photo->CropShapeStartPointY(), expected.top, near);
    EXPECT_NEAR(photo->CropShapeWidth(), expected.width, near);
    EXPECT_NEAR(photo->CropShapeHeight(), expected.height, near);
  }

  std::shared_ptr<ImageSpriteViewModel> photo;
  std::shared_ptr<NewTransformSpriteView> frame;
};

// The name becomes the test's suffix and must be unique, which is why it is separate from the
// handle: LeftUpper is dragged in two rows.
struct CropHandleCase {
  const char* name;
  const char* handle;
  Point step;
  CropCell expected;
};

class CropHandleTableTest : public CameraControlViewTest, public ::testing::WithParamInterface<CropHandleCase> {};

}  // namespace

// The cell starts as the whole 200 × 100 sprite; a corner moves both its edges by the sum of the
// drag's outward components.
TEST_P(CropHandleTableTest, EachHandleMovesItsEdges) {
  const auto& row = GetParam();
  Open();
  // Taken before the drag, so the last check can show that cropping left the sprite's position in
  // the window unchanged.
  const Point before = frame->SpriteGrid()->TransformToVisual(nullptr)->TransformPoint({0, 0});
  DragHandle(row.handle, {CropSlopStep, row.step});
  ExpectCell(row.expected);
  ExpectCropValues(row.expected);
  EXPECT_NEAR(photo->CanvasLeft(), 100, 1e-9) << "the sprite stays where it is";
  EXPECT_NEAR(photo->CanvasTop(), 80, 1e-9);
  EXPECT_FLOAT_EQ(photo->Width(), 200);
  EXPECT_EQ(frame->SpriteGrid()->TransformToVisual(nullptr)->TransformPoint({0, 0}), before);
}

// The 7 in the middle handles' steps runs along their edge and must have no effect. For
// RightUpper, outward is right and up, so (-10, 4) counts as -10 - 4 = -14: the width becomes 186,
// the height 86 and the top moves down to 14.
INSTANTIATE_TEST_SUITE_P(
    Handles, CropHandleTableTest,
    ::testing::Values(CropHandleCase{"RightMiddle", "RightMiddle", {-30, 7}, {0, 0, 170, 100}},
                      CropHandleCase{"LeftMiddle", "LeftMiddle", {30, 7}, {30, 0, 170, 100}},
                      CropHandleCase{"BottomMiddle", "BottomMiddle", {7, -30}, {0, 0, 200, 70}},
                      CropHandleCase{"UpperMiddle", "UpperMiddle", {7, 30}, {0, 30, 200, 70}},
                      CropHandleCase{"RightButtom", "RightButtom", {-10, -4}, {0, 0, 186, 86}},
                      CropHandleCase{"LeftBottom", "LeftBottom", {10, -4}, {14, 0, 186, 86}},
                      CropHandleCase{"RightUpper", "RightUpper", {-10, 4}, {0, 14, 186, 86}},
                      CropHandleCase{"LeftUpper", "LeftUpper", {10, 4}, {14, 14, 186, 86}},
                      CropHandleCase{"LeftUpperOutward", "LeftUpper", {-10, -4}, {-14, -14, 214, 114}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlViewTest, TheFirstDeltaOfAFreshControlIsAbsorbedAndLaterOnesAct) {
  Open();
  DragHandle("RightMiddle", {{-30, 0}});
  ExpectCell({0, 0, 200, 100});
  // The bubbled delta left the flag set: from now on a handle's first delta acts.
  DragHandle("RightMiddle", {{-30, 0}});
  ExpectCell({0, 0, 170, 100});
  DragHandle("LeftUpper", {{-10, -4}});
  ExpectCell({-14, -14, 184, 114});
}

// The first drag goes 200, 30, 20, and the two steps of -5 change nothing more. In the second drag
// -6 is refused as well, but 8 applies: 20 + 8 = 28.
TEST_F(CameraControlViewTest, TheRightHandleStopsAtTheMinimumAndRightwardDeltasStillApply) {
  Open();
  DragHandle("RightMiddle", {CropSlopStep, {-170, 0}, {-10, 0}, {-5, 0}, {-5, 0}});
  ExpectCell({0, 0, CameraControlView::MinCellSize, 100});
  DragHandle("RightMiddle", {{-6, 0}, {8, 0}});
  ExpectCell({0, 0, 28, 100});
}

TEST_F(CameraControlViewTest, ACornerStepIsRefusedWhenEitherResultingSideFallsBelowTheMinimum) {
  Open();
  DragHandle("RightMiddle", {CropSlopStep, {-175, 0}});
  ExpectCell({0, 0, 25, 100});
  // Each axis's own test passes (100 - 60 and 25 + 0), but both edges move by -60.
  DragHandle("RightButtom", {{0, -60}});
  ExpectCell({0, 0, 25, 100});
  // The sum is 10 - 14 = -4, so both sides stay above the minimum: 25 - 4 = 21 and 100 - 4 = 96.
  DragHandle("RightButtom", {{10, -14}});
  ExpectCell({0, 0, 21, 96});
}

TEST_F(CameraControlViewTest, TheBodyMovesTheCellByHalfThePointersMovementEvenPastTheSprite) {
  Open();
  DragBody({CropSlopStep, {20, 10}});
  ExpectCell({10, 5, 200, 100});
  ExpectCropValues({10, 5, 200, 100});
  // No slop step is needed now, as the first drag used up the absorbed delta. Half of (-100, -60)
  // takes the cell from (10, 5) to (-40, -25).
  DragBody({{-100, -60}});
  ExpectCell({-40, -25, 200, 100});
  ExpectCropValues({-40, -25, 200, 100});
  EXPECT_NEAR(photo->CanvasLeft(), 100, 1e-9) << "the sprite never moves with the cell";
  EXPECT_NEAR(photo->CanvasTop(), 80, 1e-9);
}

TEST_F(CameraControlViewTest, AResizeResetsTheCellAndAllFourCropValues) {
  Open();
  ExpectCell({0, 0, 200, 100});
  ExpectCropValues({0, 0, 200, 100});
  // The corner moves both edges by 14, then the body adds half of (20, 10), giving (24, 19). The
  // cell therefore differs from the full sprite before the resize resets it.
  DragHandle("LeftUpper", {CropSlopStep, {10, 4}});
  DragBody({{20, 10}});
  ExpectCropValues({24, 19, 186, 86});
  photo->Width(300);
  ExpectCell({0, 0, 300, 100});
  ExpectCropValues({0, 0, 300, 100});
  EXPECT_EQ(Crop().OutRect()->Rect(), Platform::UI::Rect(0, 0, 300, 100));
  photo->Height(150);
  ExpectCell({0, 0, 300, 150});
  ExpectCropValues({0, 0, 300, 150});
}

// The steps are turned along with the sprite, so in its own axes they equal those of the resize
// test and must give the same cell, 24, 19, 186, 86.
TEST_F(CameraControlViewTest, OnASpriteTurnedThirtyDegreesTheValuesAreTheCellInTheSpritesOwnBox) {
  Open(200, 100, 30);
  DragHandle("LeftUpper", {TurnedBy(CropSlopStep, 30), TurnedBy({10, 4}, 30)});
  DragBody({TurnedBy({20, 10}, 30)});
  ExpectCell({24, 19, 186, 86});
  ExpectCropValues({24, 19, 186, 86}, 1e-3);
  EXPECT_FLOAT_EQ(photo->Rotation(), 30);
}

TEST_F(CameraControlViewTest, TheControlShowsOnlyInCropMode) {
  Open();
  photo->IsCropeMode(false);
  EXPECT_EQ(Crop().Visibility(), Platform::UI::Visibility::Collapsed);
  photo->IsCropeMode(true);
  EXPECT_EQ(Crop().Visibility(), Platform::UI::Visibility::Visible);
  photo->IsCropeMode(false);
  EXPECT_EQ(Crop().Visibility(), Platform::UI::Visibility::Collapsed);
  photo->IsCropeMode(true);
  EXPECT_EQ(Crop().Visibility(), Platform::UI::Visibility::Visible);
}

TEST_F(CameraControlViewTest, WithoutAnImageSpriteTheControlIsInert) {
  auto text = std::dynamic_pointer_cast<TransformSpriteBase>(AddText());
  ASSERT_TRUE(text);
  // Marked as placed so that the frame does not centre it, as Framed does for photos.
  text->IsPlaced(true);
  frame = Show(NewTransformSpriteView::Create(), text);
  EXPECT_FALSE(Crop().SpriteViewModel());
  text->Width(120);
  // A width that was never set reads as NaN, so this shows that nothing has sized the cell.
  EXPECT_TRUE(std::isnan(Crop().CroppingCell()->Width())) << "a size change leaves the cell alone";
}
