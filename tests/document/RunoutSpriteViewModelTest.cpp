/*
 * Checks a sprite that stretches a photo from a cut line or around a centre. The item's text picks
 * one of five kinds, which sets up the direction, the line or the circle; the setters then turn
 * their inputs into picture units and leave one brush waiting on the layer. Results appear when
 * the service draws, so a test that compares pictures has to call Draw after its last setter. The
 * usual size of 400 × 300 keeps the expected numbers round, since its diagonal is exactly 500.
 */
#include "editor/document/RunoutSpriteViewModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::PointF;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::SameBytes;

namespace {

class RunoutSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    RunoutSpriteViewModel::RegisterKind();
  }

  std::shared_ptr<ResourceContext> Stretch(const std::string& text, std::uint32_t width = 400,
                                           std::uint32_t height = 300) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Stretch;
    resource->Text = text;
    // The size is part of the name, so pictures of different sizes do not overwrite each other.
    resource->ItemVFile = WritePicture("Photos/stretch_" + std::to_string(width) + "x" + std::to_string(height) + ".png",
                                       Lumiva::Testing::Gradient(width, height));
    return resource;
  }
  std::shared_ptr<RunoutSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<RunoutSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  std::shared_ptr<RunoutSpriteViewModel> Create(const std::string& text, std::uint32_t width = 400,
                                                std::uint32_t height = 300) {
    return Create(Stretch(text, width, height));
  }
  // Gives the texture as it was last drawn; the effect of a setter is not in it until
  // service->Draw() has run.
  static const Platform::Graphics::Bitmap& Picture(const RunoutSpriteViewModel& sprite) {
    return *sprite.DxLayer()->GetTexture()->GetBitmap();
  }
};

::testing::AssertionResult SamePoint(PointF actual, PointF expected) {
  // An exact comparison will do because the expected coordinates are whole numbers. The failure
  // text shows both points.
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

}  // namespace

TEST_F(RunoutSpriteTest, TheKindComesFromTheItemsText) {
  struct Case {
    std::string text;
    std::int32_t type, direction;
    PointF left, right;
    bool split, advanced;
    float length;
  };
  // A 400 × 300 picture; the line through the middle, the split kinds half a side long.
  const std::vector<Case> cases = {
      {"Horizontal", 0, 3, {200, 0}, {200, 300}, false, true, 0},
      {"Vertical", 1, 2, {0, 150}, {400, 150}, false, true, 0},
      {"Split Horizontal", 2, 5, {200, 0}, {200, 300}, true, false, 200},
      {"Split Vertical", 3, 4, {0, 150}, {400, 150}, true, false, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto sprite = Create(c.text);
    EXPECT_EQ(sprite->RunoutType(), c.type);
    EXPECT_EQ(sprite->Direction(), c.direction);
    EXPECT_TRUE(SamePoint(sprite->Left(), c.left));
    EXPECT_TRUE(SamePoint(sprite->Right(), c.right));
    EXPECT_EQ(sprite->IsSplitStretch(), c.split);
    EXPECT_EQ(sprite->IsAdvanced(), c.advanced);
    EXPECT_FLOAT_EQ(sprite->Length(), c.length);
    EXPECT_FALSE(sprite->PricelVisibility());
    EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U) << "the set-up draws";
    EXPECT_FLOAT_EQ(sprite->Width(), 400);
    EXPECT_FLOAT_EQ(sprite->Height(), 300);
    sprite->Dispose();
  }
  auto radial = Create("Radial");
  EXPECT_EQ(radial->RunoutType(), 4);
  EXPECT_TRUE(SamePoint(radial->Center(), {200, 150}));
  // The radius starts as the picture's diagonal: the root of 400² + 300² is 500.
  EXPECT_FLOAT_EQ(radial->Radius(), 500);
  EXPECT_FLOAT_EQ(radial->StartAngle(), -90);
  EXPECT_FLOAT_EQ(radial->EndAngle(), 90);
  EXPECT_FLOAT_EQ(radial->Depth(), 1);
  EXPECT_TRUE(radial->PricelVisibility());
}

TEST_F(RunoutSpriteTest, AnUnknownTextKeepsEverythingAndStillDraws) {
  auto sprite = Create("Split Vertical");
  sprite->StretchRotate(90);
  // Empties the queue, so the one brush found below has to come from applying the unknown text.
  service->Draw();
  const auto left = sprite->Left(), right = sprite->Right();
  // This item carries nothing but its text: it has no picture, and its type is still the default
  // Canvas.
  auto other = std::make_shared<ResourceContext>();
  other->Text = "Swirl";
  Await(sprite->ApplySettingsOnSprite(other));
  EXPECT_EQ(sprite->RunoutType(), 3);
  EXPECT_EQ(sprite->Direction(), 4);
  EXPECT_TRUE(SamePoint(sprite->Left(), left));
  EXPECT_TRUE(SamePoint(sprite->Right(), right));
  EXPECT_NE(sprite->DeltaRotate(), 0);
  EXPECT_TRUE(sprite->IsSplitStretch());
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U);

  // A known text, by contrast, sets the line up anew and clears the turn that the unknown one had
  // kept.
  Await(sprite->ApplySettingsOnSprite(Stretch("Horizontal")));
  EXPECT_EQ(sprite->RunoutType(), 0);
  EXPECT_EQ(sprite->DeltaRotate(), 0);
  EXPECT_EQ(sprite->ResourceContext()->ResourceItemType, ResourceItemType::Stretch);
}

TEST_F(RunoutSpriteTest, ThePositionAndTurnMoveTheCutLine) {
  auto sprite = Create("Horizontal");
  sprite->StretchPosition(25);
  EXPECT_TRUE(SamePoint(sprite->Left(), {100, 0}));
  EXPECT_TRUE(SamePoint(sprite->Right(), {100, 300}));
  // The limit is the angle whose tangent is width by height: 400 / 300 = 1.333 belongs to 53.13
  // degrees.
  EXPECT_NEAR(sprite->MaxAngle(), 53.13, 0.01);
  sprite->StretchRotate(180);
  // Half the width times that tangent, 200 × 1.333 = 266.67, gives 266 once the fraction is
  // dropped.
  EXPECT_EQ(sprite->DeltaRotate(), 266);
  // Setting the place again keeps the turn, which moves the two ends in opposite directions: 100 +
  // 266 = 366 and 100 - 266 = -166. The ends may lie outside the picture.
  sprite->StretchPosition(25);
  EXPECT_TRUE(SamePoint(sprite->Left(), {366, 0}));
  EXPECT_TRUE(SamePoint(sprite->Right(), {-166, 300}));

  // The vertical kind moves along the height and turns by the other diagonal.
  auto vertical = Create("Vertical");
  // The place is a percentage of the height here: 300 × 10 / 100 = 30.
  vertical->StretchPosition(10);
  EXPECT_TRUE(SamePoint(vertical->Left(), {0, 30}));
  EXPECT_TRUE(SamePoint(vertical->Right(), {400, 30}));
}

TEST_F(RunoutSpriteTest, ATurnOrPlaceThatIsNoNumberKeepsTheLine) {
  auto sprite = Create("Horizontal");
  sprite->StretchPosition(25);
  sprite->StretchRotate(90);
  // Makes sure that 90 does turn the line; otherwise the zeros below would show nothing.
  ASSERT_NE(sprite->DeltaRotate(), 0);
  // A tangent that is no number (or beyond any integer) leaves the line unturned.
  for (float turn : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // A real turn is set again in each round, so the 0 has to come from the bad value and not from
    // the round before.
    sprite->StretchRotate(90);
    sprite->StretchRotate(turn);
    EXPECT_EQ(sprite->DeltaRotate(), 0) << turn;
    EXPECT_TRUE(SamePoint(sprite->Left(), {100, 0}));
    EXPECT_TRUE(SamePoint(sprite->Right(), {100, 300}));
  }
  // A bad place is ignored and the old one stays, whereas a bad turn resets the turn to 0.
  sprite->StretchPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(SamePoint(sprite->Left(), {100, 0})) << "the line stays where it was";
}

TEST_F(RunoutSpriteTest, LengthDepthAnglesAndRadius) {
  auto sprite = Create("Vertical");
  // The ends of the range are 10 and 90 percent of the height of 300, so the length neither
  // vanishes nor fills the whole side.
  const std::vector<std::pair<float, float>> lengths = {{0, 30}, {100, 270}};
  for (auto [value, length] : lengths) {
    sprite->StretchLength(value);
    EXPECT_FLOAT_EQ(sprite->Length(), length) << value;
  }
  auto split = Create("Split Horizontal");
  // The same shares of the width: 400 × 0.1 = 40 and 400 × 0.9 = 360. Measured by the height they
  // would be 30 and 270.
  const std::vector<std::pair<float, float>> splitLengths = {{0, 40}, {100, 360}};
  for (auto [value, length] : splitLengths) {
    split->StretchLength(value);
    EXPECT_FLOAT_EQ(split->Length(), length) << "direction 5 measures the width: " << value;
  }
  // The negative inputs give one divided by their size, the positive ones are doubled, and 0
  // stands for the neutral 1: -4 becomes 0.25 and 3 becomes 6.
  const std::vector<std::pair<float, float>> depths = {{-4, 0.25F}, {-2, 0.5F}, {0, 1}, {2, 4}, {3, 6}};
  for (auto [value, depth] : depths) {
    sprite->StretchDepth(value);
    EXPECT_FLOAT_EQ(sprite->Depth(), depth) << value;
  }
  // Angles are shifted by half a turn: 90 - 180 = -90 and 270 - 180 = 90.
  sprite->StretchStartAngle(90);
  sprite->StretchEndAngle(270);
  EXPECT_FLOAT_EQ(sprite->StartAngle(), -90);
  EXPECT_FLOAT_EQ(sprite->EndAngle(), 90);

  auto portrait = Create("Radial", 300, 400);
  // The radius is a percentage of the diagonal: 500 × 50 / 100 = 250. Half of the longer side
  // would be 200 and half of the shorter one 150, so neither can pass for it.
  portrait->StretchRadius(50);
  EXPECT_FLOAT_EQ(portrait->Radius(), 250);
}

TEST_F(RunoutSpriteTest, TheArrowsTakeTheDirectionTheirIconsName) {
  struct Case {
    std::string text;
    std::string downRight, upLeft;
    std::int32_t initial, downRightDirection, upLeftDirection;
  };
  // Directions here are 0 for down, 1 for right, 2 for up and 3 for left. A sprite starts in the
  // direction of its up-left arrow, so the down-right arrow has to be pressed first for both
  // presses to change something.
  const std::vector<Case> cases = {
      {"Horizontal", "PositionRightIcon", "PositionLeftIcon", 3, 1, 3},
      {"Vertical", "PositionDownIcon", "PositionUpIcon", 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto sprite = Create(c.text);
    EXPECT_EQ(sprite->DownRightResourceName(), c.downRight);
    EXPECT_EQ(sprite->UpLeftResourceName(), c.upLeft);
    EXPECT_EQ(sprite->Direction(), c.initial);
    sprite->OnRunoutDownRightArrowButton();
    EXPECT_EQ(sprite->Direction(), c.downRightDirection);
    sprite->OnRunoutUpLeftArrowButton();
    EXPECT_EQ(sprite->Direction(), c.upLeftDirection);
    sprite->Dispose();
  }
}

TEST_F(RunoutSpriteTest, TheCentreHandleShowsForTheRadialKindAndMovesInPictureUnits) {
  auto horizontal = Create("Horizontal");
  horizontal->Activate();
  EXPECT_FALSE(horizontal->PricelVisibility());

  auto radial = Create("Radial");
  // A radial sprite shows its handle right after the set-up. Hiding it first makes the check after
  // Activate mean something.
  radial->Deactivate();
  EXPECT_FALSE(radial->PricelVisibility());
  radial->Activate();
  EXPECT_TRUE(radial->PricelVisibility());
  // The scale is static state and has to be set before the handle moves. The given point is
  // divided by it, 100 / 0.5 = 200 and 50 / 0.5 = 100, and replaces the old centre (200, 150)
  // instead of being added to it.
  CanvasValues::SwapChainScaleStatic(0.5F);
  radial->EllipseManipulation(100, 50);
  EXPECT_TRUE(SamePoint(radial->Center(), {200, 100}));
}

TEST_F(RunoutSpriteTest, SettingsDoNotAccumulateAndAWaitingBrushTakesTheNewValues) {
  auto stepped = Create("Horizontal");
  auto once = Create("Horizontal");
  // Draws the brushes left by both set-ups, so the two sprites start level.
  service->Draw();
  // One sprite draws five lengths in turn and the other just the last of them, 40. Equal bytes
  // show that a draw does not build on the result of the one before.
  for (float length : {10.0F, 90.0F, 30.0F, 70.0F, 40.0F}) {
    stepped->StretchLength(length);
    service->Draw();
  }
  once->StretchLength(40);
  service->Draw();
  EXPECT_TRUE(SameBytes(Picture(*stepped), Picture(*once)));

  // Ten places without a draw in between share one brush. The last is 10 + 5 × 9 = 55, which the
  // other sprite gets in a single call.
  for (int i = 0; i < 10; ++i) stepped->StretchPosition(10.0F + 5.0F * i);
  EXPECT_EQ(stepped->DxLayer()->Brushes().size(), 1U);
  service->Draw();
  EXPECT_TRUE(stepped->DxLayer()->Brushes().empty());
  once->StretchPosition(55);
  service->Draw();
  EXPECT_TRUE(SameBytes(Picture(*stepped), Picture(*once))) << "the last values drew";
}

TEST_F(RunoutSpriteTest, TheErasersCopyChangesOnlyWhenANewResultHasDrawn) {
  auto sprite = Create("Split Horizontal");
  // The set-up leaves its brush waiting, so this draw is needed before the copy can hold a
  // stretched picture.
  service->Draw();
  const auto first = Await(sprite->GetDrawableImage());
  ASSERT_TRUE(first);
  // The same pointer comes back: with no draw in between, the earlier copy is handed out again.
  EXPECT_EQ(Await(sprite->GetDrawableImage()), first);
  EXPECT_TRUE(SameBytes(*first->GetBitmap(), Picture(*sprite)));

  sprite->StretchLength(10);
  EXPECT_EQ(Await(sprite->GetDrawableImage()), first) << "not drawn yet";
  service->Draw();
  const auto second = Await(sprite->GetDrawableImage());
  // The first copy is still held here, so its address cannot be reused and a different pointer
  // does mean a new object. Its pixels also have to stay as they were, which the comparison of
  // both copies below relies on.
  EXPECT_NE(second, first);
  EXPECT_TRUE(SameBytes(*second->GetBitmap(), Picture(*sprite)));
  EXPECT_FALSE(SameBytes(*second->GetBitmap(), *first->GetBitmap()));
  EXPECT_EQ(Await(sprite->GetDrawableImage()), second);
}

TEST_F(RunoutSpriteTest, TheBannerFollowsEveryDrawnResult) {
  auto sprite = Create("Split Vertical");
  std::vector<std::string> notices;
  // Subscribed while the brush of the set-up is still waiting, so the first draw already gives a
  // notice.
  sprite->LayerItemModel()->PropertyChanged().add(
      [&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  service->Draw();
  EXPECT_EQ(notices, std::vector<std::string>{"BannerWb"});
  sprite->StretchLength(20);
  // A setter alone is silent; the second notice comes with the draw that follows.
  EXPECT_EQ(notices.size(), 1U);
  service->Draw();
  EXPECT_EQ(notices.size(), 2U);
}

TEST_F(RunoutSpriteTest, EachKindDrawsItsGoldenPicture) {
  struct Case {
    std::string text, golden;
  };
  const std::vector<Case> cases = {{"Horizontal", "runout_horizontal"},
                                   {"Vertical", "runout_vertical"},
                                   {"Split Horizontal", "runout_split_horizontal"},
                                   {"Split Vertical", "runout_split_vertical"},
                                   {"Radial", "runout_radial"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto sprite = Create(c.text, 96, 64);
    // The same setters run for each kind, whether or not it makes use of them all. The golden
    // pictures are tied to these values and to the 96 × 64 size, so changing one calls for new
    // pictures.
    sprite->StretchLength(50);
    sprite->StretchPosition(35);
    sprite->StretchRotate(60);
    sprite->StretchRadius(40);
    sprite->StretchDepth(2);
    service->Draw();
    EXPECT_TRUE(MatchesGolden(Picture(*sprite), c.golden, 1));
    sprite->Dispose();
  }
}
