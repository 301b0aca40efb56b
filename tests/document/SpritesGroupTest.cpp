/*
 * Checks how a group frame and a multi-selection pass a gesture on to their sprites: enclosing,
 * resizing, moving and turning boxes. SpritesGroup applies a change to its own list or to a list
 * passed in, while SelectionSprites spares the sprite under manipulation and changes the others.
 * The fixture builds sprites from Box values, and ExpectBox reads them back after the step. The
 * case tables pair a rotation with an expected box, because terms in the sine of the angle vanish
 * at 0° and show only in the turned cases.
 */
#include "editor/document/SpritesGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/SelectionSprites.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

// Tolerance for positions, which are doubles. Sizes and rotations are floats and go through
// EXPECT_FLOAT_EQ, which allows 4 units in the last place.
constexpr double Near = 1e-9;

struct Box {
  double left, top;
  // Rotation defaults to 0, so an expected box written with four values also asserts that the
  // sprite is not turned.
  float width, height, rotation = 0;
};

class SpritesGroupTest : public SpriteTest {
 protected:
  std::shared_ptr<TestSprite> Sprite(Box box) {
    auto sprite = NewSprite();
    sprite->CanvasLeft(box.left);
    sprite->CanvasTop(box.top);
    sprite->Width(box.width);
    sprite->Height(box.height);
    sprite->Rotation(box.rotation);
    return sprite;
  }
  // The list holds shared pointers, so a change made through a group or a selection is visible
  // through the test's own pointers.
  SpritesGroup::List ListOf(std::vector<SpritesGroup::Sprite> sprites) {
    return std::make_shared<SpritesGroup::SpriteList>(std::move(sprites));
  }
  std::shared_ptr<SpritesGroup> GroupOf(std::vector<SpritesGroup::Sprite> sprites) {
    auto group = std::make_shared<SpritesGroup>();
    group->Sprites(ListOf(std::move(sprites)));
    return group;
  }
};

void ExpectBox(const SpriteViewModelBase& sprite, Box box) {
  EXPECT_NEAR(sprite.CanvasLeft(), box.left, Near);
  EXPECT_NEAR(sprite.CanvasTop(), box.top, Near);
  EXPECT_FLOAT_EQ(sprite.Width(), box.width);
  EXPECT_FLOAT_EQ(sprite.Height(), box.height);
  EXPECT_FLOAT_EQ(sprite.Rotation(), box.rotation);
}

}  // namespace

TEST_F(SpritesGroupTest, CheckingShowsTheBorderAndEveryBoundMemberNotifiesByName) {
  auto group = std::make_shared<SpritesGroup>();
  std::vector<std::string> names;
  group->PropertyChanged().add([&](const auto&, const auto& args) { names.push_back(args.PropertyName()); });
  EXPECT_FLOAT_EQ(group->MinSpriteSize(), 10.0F);
  // IsChecked raises no notification under its own name. Setting it to true and then false
  // accounts for the two BorderThickness entries at the head of the list below.
  group->IsChecked(true);
  EXPECT_EQ(group->BorderThickness(), Platform::UI::Thickness(1));
  group->IsChecked(false);
  EXPECT_EQ(group->BorderThickness(), Platform::UI::Thickness(0));
  group->Rotation(90);
  group->GroupTitle("Group");
  group->LayerTitle("Layer");
  group->IsAvailable(true);
  group->CanvasLeft(1);
  group->CanvasTop(2);
  group->CanvasRight(3);
  group->CanvasBottom(4);
  group->Width(5);
  group->Height(6);
  // Compares the whole sequence: twelve setter calls give twelve names in call order. Setting
  // CanvasLeft or Width must therefore raise nothing for a dependent edge or size.
  EXPECT_EQ(names, (std::vector<std::string>{"BorderThickness", "BorderThickness", "Rotation", "GroupTitle",
                                             "LayerTitle", "IsAvailable", "CanvasLeft", "CanvasTop", "CanvasRight",
                                             "CanvasBottom", "Width", "Height"}));
}

TEST_F(SpritesGroupTest, TheFrameEnclosesTheTurnedCornersOfEverySprite) {
  // 100 × 50 about the centre (150, 125), turned a quarter: 50 wide and 100 high.
  auto turned = Sprite({100, 100, 100, 50, 90});
  auto plain = Sprite({300, 290, 10, 20});
  // The layer item is set here so that the selection mark made by UpdatePoints can be read back
  // below.
  turned->LayerItemModel(std::make_shared<LayerItemModel>());
  auto group = GroupOf({turned, plain});
  // Starts from a turned frame to show that UpdatePoints sets the rotation back to 0: the new
  // frame is upright, whatever the angles of its sprites.
  group->Rotation(30);
  group->UpdatePoints(nullptr, true, true);
  // The turned sprite spans 125 to 175 across and 75 to 175 down, the plain one 300 to 310 and 290
  // to 310. The union runs from (125, 75) to (310, 310), which is 185 wide and 235 high.
  EXPECT_NEAR(group->CanvasLeft(), 125, Near);
  EXPECT_NEAR(group->CanvasTop(), 75, Near);
  EXPECT_NEAR(group->CanvasRight(), 310, Near);
  EXPECT_NEAR(group->CanvasBottom(), 310, Near);
  EXPECT_NEAR(group->Width(), 185, Near);
  EXPECT_NEAR(group->Height(), 235, Near);
  EXPECT_FLOAT_EQ(group->Rotation(), 0);
  EXPECT_TRUE(turned->LayerItemModel()->IsSelected());
  // Members of a frame lose their own handles, so both are disabled, with or without a turn.
  EXPECT_FALSE(turned->IsEnabled());
  EXPECT_FALSE(plain->IsEnabled());
  EXPECT_EQ(turned->MiddlePoint(), (Platform::UI::Point{150, 125}));
  EXPECT_EQ(plain->MiddlePoint(), (Platform::UI::Point{305, 300}));
}

TEST_F(SpritesGroupTest, TheFrameComesFromTheSelectionOrTheGroupAndAnEmptyListChangesNothing) {
  auto a = Sprite({0, 0, 10, 10});
  auto b = Sprite({-40, -30, 20, 10});
  auto group = GroupOf({a, b});
  // A list that is passed in wins over the group's own: only `a` counts, giving a width of 10
  // instead of 50.
  group->UpdatePoints(ListOf({a}), false, false);
  EXPECT_NEAR(group->Width(), 10, Near);
  // An empty list falls back to the group's own sprites, as null does. They reach from -40 to 10,
  // hence the width of 50.
  group->UpdatePoints(ListOf({}), false, false);
  EXPECT_NEAR(group->CanvasLeft(), -40, Near);
  EXPECT_NEAR(group->Width(), 50, Near);
  // The middle point is taken in absolute values.
  EXPECT_EQ(b->MiddlePoint(), (Platform::UI::Point{30, 25}));

  // With no sprites at all there is nothing to enclose, so the frame keeps its earlier values
  // instead of collapsing or taking on extreme limits.
  auto empty = GroupOf({});
  empty->CanvasLeft(7);
  empty->UpdatePoints(nullptr, true, true);
  EXPECT_EQ(empty->CanvasLeft(), 7);
  // A group whose list was never set must survive the call as well.
  SpritesGroup withoutList;
  withoutList.UpdatePoints(nullptr, true, true);
  EXPECT_EQ(withoutList.Width(), 0);
}

TEST_F(SpritesGroupTest, EdgeHandlesResizeAndReplaceTheMembers) {
  struct Case {
    std::string name;
    float rotation;
    double groupLeft, groupTop;
    // The step receives a group whose rotation and corner are already set, since the resize works
    // from both.
    std::function<void(SpritesGroup&)> step;
    Box expected;
  };
  // One member at (150, 200), 50 × 40, in a frame turned by `rotation`.
  const std::vector<Case> cases = {
      {"right 0°", 0, 100, 180, [](SpritesGroup& g) { g.UpdateRightWidth(2, 10); }, {125, 200, 25, 40}},
      {"right 90°", 90, 100, 180, [](SpritesGroup& g) { g.UpdateRightWidth(2, 10); }, {127.5, 195, 25, 40}},
      // cos 60° = ½ takes half the turn's pull off the shift; sin 60° lifts by √3/2 of it.
      {"right 60°", 60, 100, 180, [](SpritesGroup& g) { g.UpdateRightWidth(2, 10); }, {126.25, 200 - 2.5 * std::sqrt(3.0), 25, 40}},
      {"left 0°", 0, 150, 180, [](SpritesGroup& g) { g.UpdateLeftWidth(2, 100, 10); }, {175, 200, 25, 40}},
      {"left 90°", 90, 150, 180, [](SpritesGroup& g) { g.UpdateLeftWidth(2, 100, 10); }, {175, 205, 25, 40}},
      {"bottom 0°", 0, 100, 180, [](SpritesGroup& g) { g.UpdateBottomHeight(2, 10); }, {150, 190, 50, 20}},
      {"bottom 90°", 90, 100, 180, [](SpritesGroup& g) { g.UpdateBottomHeight(2, 10); }, {155, 192.5, 50, 20}},
      {"top 0°", 0, 100, 180, [](SpritesGroup& g) { g.UpdateTopHeight(2, 160, 10); }, {150, 200, 50, 20}},
      {"top 90°", 90, 100, 180, [](SpritesGroup& g) { g.UpdateTopHeight(2, 160, 10); }, {145, 200, 50, 20}},
      {"move", 90, 100, 180, [](SpritesGroup& g) { g.UpdatePosition(3, -4); }, {153, 196, 50, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Sprite({150, 200, 50, 40});
    auto group = GroupOf({sprite});
    group->Rotation(c.rotation);
    group->CanvasLeft(c.groupLeft);
    group->CanvasTop(c.groupTop);
    c.step(*group);
    ExpectBox(*sprite, c.expected);
    // The middle point has to follow the new box, because later rotations place sprites by their
    // centres.
    EXPECT_NEAR(sprite->MiddlePoint().X, c.expected.left + c.expected.width * 0.5, Near);
    EXPECT_NEAR(sprite->MiddlePoint().Y, c.expected.top + c.expected.height * 0.5, Near);
  }
}

// The scale is a divisor in the edge methods, so zero or a value that is not finite would spoil
// sizes and positions for good. Such a call is dropped whole.
TEST_F(SpritesGroupTest, AScaleOfZeroOrNotFiniteChangesNothing) {
  const std::vector<float> scales = {0.0F, std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity()};
  for (float scale : scales) {
    SCOPED_TRACE(scale);
    auto sprite = Sprite({150, 200, 50, 40});
    auto other = Sprite({10, 20, 200, 100});
    auto group = GroupOf({sprite});
    group->Rotation(30);
    group->UpdateRightWidth(scale, 10);
    group->UpdateLeftWidth(scale, 100, 10);
    group->UpdateBottomHeight(scale, 10);
    group->UpdateTopHeight(scale, 100, 10);
    // The turn by 5 and the move by (1, 1) are valid in themselves but must be dropped together
    // with the bad scale.
    SelectionSprites().NotifyManipulationChange(ListOf({sprite, other}), sprite, scale, 5, 1, 1);
    ExpectBox(*sprite, {150, 200, 50, 40});
    ExpectBox(*other, {10, 20, 200, 100});
  }
}

TEST_F(SpritesGroupTest, RotationTurnsEachMemberAndCentresItOnItsPoint) {
  auto a = Sprite({0, 0, 20, 10, 5});
  auto b = Sprite({0, 0, 30, 40});
  auto group = GroupOf({a, b});
  // The angle is subtracted: 5 - 15 = -10. Each sprite is then centred on the point with its
  // index, so `a`, 20 × 10 on (100, 100), lands at (90, 95).
  group->UpdateRotation(15.0, {{100, 100}, {200, 50}});
  ExpectBox(*a, {90, 95, 20, 10, -10});
  ExpectBox(*b, {185, 30, 30, 40, -15});

  // Too few centres: nothing turns.
  EXPECT_THROW(group->UpdateRotation(15.0, {{0, 0}}), Platform::Runtime::ArgumentException);
  ExpectBox(*a, {90, 95, 20, 10, -10});
}

TEST_F(SpritesGroupTest, OperationsActOnTheGivenSpritesOnly) {
  auto a = Sprite({0, 0, 20, 10});
  auto b = Sprite({50, 50, 20, 10});
  auto group = GroupOf({a, b});
  // The list narrows the operation, although `a` belongs to the same group.
  group->UpdatePosition(5, 5, ListOf({b}));
  ExpectBox(*a, {0, 0, 20, 10});
  ExpectBox(*b, {55, 55, 20, 10});
}

TEST_F(SpritesGroupTest, EdgeChangesOfASelectionMoveEveryOtherSpriteByItsOwnRotation) {
  struct Case {
    std::string name;
    void (SelectionSprites::*change)(const SelectionSprites::List&, const SelectionSprites::Sprite&, float) const;
    float rotation;
    Box expected;
  };
  // The other sprite starts at (100, 200), 60 × 50; every change is 10.
  const std::vector<Case> cases = {
      {"left 0°", &SelectionSprites::NotifyLeftChange, 0, {110, 200, 50, 50}},
      {"left 90°", &SelectionSprites::NotifyLeftChange, 90, {105, 205, 50, 50, 90}},
      {"right 0°", &SelectionSprites::NotifyRightChange, 0, {100, 200, 50, 50}},
      {"right 90°", &SelectionSprites::NotifyRightChange, 90, {105, 195, 50, 50, 90}},
      {"top 0°", &SelectionSprites::NotifyTopChange, 0, {100, 210, 60, 40}},
      {"top 90°", &SelectionSprites::NotifyTopChange, 90, {95, 205, 60, 40, 90}},
      {"bottom 0°", &SelectionSprites::NotifyBottomChange, 0, {100, 200, 60, 40}},
      {"bottom 90°", &SelectionSprites::NotifyBottomChange, 90, {105, 205, 60, 40, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto manipulated = Sprite({0, 0, 30, 30});
    auto other = Sprite({100, 200, 60, 50, c.rotation});
    (SelectionSprites().*c.change)(ListOf({manipulated, other}), manipulated, 10);
    ExpectBox(*other, c.expected);
    ExpectBox(*manipulated, {0, 0, 30, 30});
  }
}

TEST_F(SpritesGroupTest, AGestureStepScalesAboutTheCentreOrMovesWhatItCannotShrink) {
  auto manipulated = Sprite({0, 0, 300, 300});
  auto large = Sprite({100, 100, 200, 100, 10});
  auto small = Sprite({50, 50, 10.5F, 10.5F});
  // The large sprite shrinks to 180 × 90 about its centre (200, 150), so it starts at (110, 105)
  // and ignores the move. The small one would become 9.45 wide, below 10, so it keeps its size and
  // moves by (7, 8) instead. Both turn by 5.
  SelectionSprites().NotifyManipulationChange(ListOf({manipulated, large, small}), manipulated, 0.9F, 5, 7, 8);
  EXPECT_NEAR(large->Width(), 180, 1e-4);
  EXPECT_NEAR(large->Height(), 90, 1e-4);
  EXPECT_NEAR(large->CanvasLeft(), 110, 1e-4);
  EXPECT_NEAR(large->CanvasTop(), 105, 1e-4);
  EXPECT_FLOAT_EQ(large->Rotation(), 15);
  ExpectBox(*small, {57, 58, 10.5F, 10.5F, 5});
  ExpectBox(*manipulated, {0, 0, 300, 300});
}

TEST_F(SpritesGroupTest, TurningASelectionLeavesTheManipulatedSpriteAndRendersTheOthers) {
  auto manipulated = SetUpSprite();
  auto other = SetUpSprite();
  manipulated->Rotation(40);
  other->Rotation(40);
  // This position is what rendering copies into the layer's translation, as the checks on
  // TranslationX and TranslationY show.
  other->RelativePositionToSwapChain({30, 20});
  SelectionSprites().NotifyRotationChange(std::make_shared<SelectionSprites::List::element_type>(
                                              std::vector<SelectionSprites::Sprite>{manipulated, other}),
                                          manipulated, 15);
  EXPECT_FLOAT_EQ(manipulated->Rotation(), 40);
  EXPECT_FLOAT_EQ(other->Rotation(), 25);
  EXPECT_FLOAT_EQ(other->DxLayer()->Rotation(), 25);
  EXPECT_FLOAT_EQ(other->DxLayer()->TranslationX(), 30);
  EXPECT_FLOAT_EQ(other->DxLayer()->TranslationY(), 20);
  // Setting Rotation changes only the sprite. The layer still reads 0 because the turn rendered
  // the others and not the manipulated one.
  EXPECT_FLOAT_EQ(manipulated->DxLayer()->Rotation(), 0);
}
