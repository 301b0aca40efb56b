/*
 * Checks the arithmetic of transforms, first on their own and then as part of a laid-out tree. The
 * first test maps points through a composite and back through its inverse; the second maps them
 * between elements, where layout offsets and render transforms combine. Y grows downwards, so a
 * positive angle turns clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/core/Matrix.h"
#include "platform/ui/media/RotateTransform.h"
#include "platform/ui/media/ScaleTransform.h"
#include "platform/ui/media/TranslateTransform.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

// Sine and cosine of 90 degrees are not exact in floating point, so exact equality could fail on
// correct results.
void ExpectNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-9);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
}

class TransformTest : public Lumiva::Testing::UiTest {};

TEST_F(TransformTest, CompositeScalesSkewsAndRotatesAboutItsCentreThenTranslates) {
  auto composite = std::make_shared<CompositeTransform>();
  composite->CenterX(10);
  composite->CenterY(10);
  composite->ScaleX(2);
  composite->Rotation(90);
  composite->TranslateX(5);
  struct Case {
    Point in;
    Point out;
  };
  // (x, y) → scaled about (10,10) → turned a quarter clockwise about (10,10) → moved 5 right.
  const Case cases[] = {{{10, 10}, {15, 10}}, {{11, 10}, {15, 12}}, {{10, 11}, {14, 10}}, {{0, 0}, {25, -10}}};
  // For (11,10), scaling gives (12,10), the turn gives (10,12) and the move gives (15,12). Turning
  // before scaling would end at (15,11) instead.
  for (const auto& c : cases) ExpectNear(composite->TransformPoint(c.in), c.out);

  auto inverse = composite->Inverse();
  ASSERT_TRUE(inverse);
  for (const auto& c : cases) ExpectNear(inverse->TransformPoint(c.out), c.in);

  auto flat = std::make_shared<ScaleTransform>();
  // A zero scale puts all heights on one line, so no inverse can recover them. The transform
  // reports this as null, the matrix as an empty optional.
  flat->ScaleY(0);
  EXPECT_EQ(flat->Inverse(), nullptr);
  EXPECT_EQ(Matrix::Scaling(1, 0).Inverse(), std::nullopt);
}

TEST_F(TransformTest, TransformToVisualFollowsLayoutOffsetsAndRenderTransformsAboutTheirOrigin) {
  auto canvas = std::make_shared<Canvas>();
  auto card = Box(100, 50);
  Canvas::SetLeft(*card, 10);
  Canvas::SetTop(*card, 20);
  auto turn = std::make_shared<RotateTransform>();
  turn->Angle(90);
  card->RenderTransform(turn);
  // The origin is a fraction of the element's size, so this is the centre of the card.
  card->RenderTransformOrigin({0.5, 0.5});
  auto marker = Box(10, 10);
  Canvas::SetLeft(*marker, 200);
  Canvas::SetTop(*marker, 100);
  auto shift = std::make_shared<TranslateTransform>();
  shift->X(3);
  marker->RenderTransform(shift);
  canvas->Children().Append(card);
  canvas->Children().Append(marker);
  Show(canvas);

  // The card's corner (0,0) lies 50,25 from its centre (60,45 in the window); a quarter turn
  // clockwise puts it at 25,-50 from there.
  ExpectNear(card->TransformToVisual(nullptr)->TransformPoint({0, 0}), {85, -5});
  ExpectNear(card->TransformToVisual(canvas)->TransformPoint({0, 0}), {85, -5});
  // The marker's own origin lies at (203,100): 200 from layout plus 3 from its transform, and 100
  // from the top.
  ExpectNear(card->TransformToVisual(marker)->TransformPoint({0, 0}), {85 - 203, -5 - 100});
  ExpectNear(marker->TransformToVisual(card)->TransformPoint(card->TransformToVisual(marker)->TransformPoint({7, 9})),
             {7, 9});
  ExpectNear(card->PointFromRoot({85, -5}), {0, 0});
  // The quarter turn swaps width and height about the centre (60,45), so the left edge is 60 - 25
  // and the top 45 - 50.
  EXPECT_EQ(Bounds(*card), Rect(35, -5, 50, 100));

  // This box was not added to the canvas, so no common ancestor links it to the card.
  auto stranger = Box(10, 10);
  EXPECT_THROW(card->TransformToVisual(stranger), Platform::Runtime::ArgumentException);
}

}  // namespace
