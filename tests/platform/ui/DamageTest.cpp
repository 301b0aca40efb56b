// Which part of the window a change damages: the areas of the elements concerned, as far as the
// renderer may paint them (a pixel of antialiasing around a box, more for text).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/ImageFormat.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/shapes/GeometryGroup.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/LinearGradientBrush.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/popups/Popup.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/media/RotateTransform.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/media/TranslateTransform.h"
#include "TestPictures.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;

// The casts cut off fractions, which loses nothing for a region's rectangles, since those are
// already rounded outwards to whole pixels.
std::string Text(const Rect& r) {
  return std::to_string(static_cast<int>(r.X)) + "," + std::to_string(static_cast<int>(r.Y)) + " " +
         std::to_string(static_cast<int>(r.Width)) + "x" + std::to_string(static_cast<int>(r.Height));
}

// The rectangles as "x,y wxh", in reading order.
std::vector<std::string> Texts(const std::vector<Rect>& rects) {
  // Sorts a copy, so that expectations do not depend on the order in which a region happens to
  // keep its rectangles.
  auto sorted = rects;
  std::sort(sorted.begin(), sorted.end(), [](const Rect& a, const Rect& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
  });
  std::vector<std::string> texts;
  for (const auto& rect : sorted) texts.push_back(Text(rect));
  return texts;
}

std::shared_ptr<Border> BoxOf(double width, double height, std::shared_ptr<Brush> background) {
  auto box = std::make_shared<Border>();
  box->Width(width);
  box->Height(height);
  box->Background(std::move(background));
  return box;
}

// Works before the box has a parent, because the position is stored on the box for its canvas to
// read. Returns the same box so that calls can be nested.
std::shared_ptr<Border> Placed(const std::shared_ptr<Border>& box, double left, double top) {
  Canvas::SetLeft(*box, left);
  Canvas::SetTop(*box, top);
  return box;
}

// Blurs what lies below it within `reach` = 3 × 2 view pixels around it.
std::shared_ptr<Border> BlurAt(double left, double top) {
  auto blur = std::make_shared<BackdropBlurBrush>();
  // Gives a reach of 6. A blur at x = 84 reads from 78 on and so takes in the mover, which covers
  // 60 to 80; one at x = 100 reads from 94 on and does not.
  blur->Amount(2);
  return Placed(BoxOf(20, 20, blur), left, top);
}

std::shared_ptr<RectangleGeometry> RectangleOf(const Rect& rect) {
  auto geometry = std::make_shared<RectangleGeometry>();
  geometry->Rect(rect);
  return geometry;
}

std::shared_ptr<GradientStop> StopOf(Color color, double offset) {
  auto stop = std::make_shared<GradientStop>();
  stop->Color(color);
  stop->Offset(offset);
  return stop;
}

// Elements at known places on a canvas that fills the window.
struct Scene {
  std::shared_ptr<Canvas> canvas = std::make_shared<Canvas>();
  // Shared by the panel, `other` and the popup's child, so one colour change concerns several
  // elements. While the popup is closed, its child adds no damage.
  std::shared_ptr<SolidColorBrush> red = std::make_shared<SolidColorBrush>(Colors::Red());
  std::shared_ptr<Border> panel, other, mover, inner;
  std::shared_ptr<Canvas> clipped = std::make_shared<Canvas>();
  std::shared_ptr<Image> image = std::make_shared<Image>();
  std::shared_ptr<BitmapImage> picture = std::make_shared<BitmapImage>();
  std::shared_ptr<TextBox> text = std::make_shared<TextBox>();
  std::shared_ptr<Popup> popup = std::make_shared<Popup>();
  // Not shown until a change puts them in.
  std::shared_ptr<LinearGradientBrush> gradient = std::make_shared<LinearGradientBrush>();
  // The path has no size of its own and follows this group. Its damage reaches 2 pixels beyond the
  // geometry: 10 × 10 at 160,90 gives "158,88 14x14".
  std::shared_ptr<GeometryGroup> group = std::make_shared<GeometryGroup>();
  std::shared_ptr<Path> path = std::make_shared<Path>();

  Scene() {
    gradient->GradientStops().push_back(StopOf(Colors::Red(), 0));
    gradient->GradientStops().push_back(StopOf(Colors::Blue(), 1));
    group->Children().push_back(RectangleOf({0, 0, 10, 10}));
    path->Data(group);
    path->Fill(std::make_shared<SolidColorBrush>(Colors::Blue()));
    Canvas::SetLeft(*path, 160);
    Canvas::SetTop(*path, 90);
    panel = Placed(BoxOf(40, 30, red), 10, 10);
    other = Placed(BoxOf(30, 20, red), 120, 70);
    mover = Placed(BoxOf(20, 20, std::make_shared<SolidColorBrush>(Colors::Blue())), 60, 10);
    // Only its top-left 20 × 20 shows.
    clipped->Width(40);
    clipped->Height(40);
    Canvas::SetLeft(*clipped, 150);
    Canvas::SetTop(*clipped, 10);
    auto clip = std::make_shared<RectangleGeometry>();
    clip->Rect({0, 0, 20, 20});
    clipped->Clip(clip);
    // Lies at 160,20 in the window, while the clip ends at 170,30, which leaves 10 × 10 visible.
    // The antialiasing pixel is added at the left and top but cut off by the clip at the right and
    // bottom, hence "159,19 11x11" for a change to it.
    inner = Placed(BoxOf(30, 30, std::make_shared<SolidColorBrush>(Colors::Green())), 10, 10);
    clipped->Children().Append(inner);
    image->Width(40);
    image->Height(30);
    image->Stretch(Stretch::Fill);
    // Attached while it has no source yet. The image has a fixed size and fills it, so loading the
    // picture later changes what is painted but not the layout.
    image->Source(picture);
    Canvas::SetLeft(*image, 10);
    Canvas::SetTop(*image, 60);
    // Text may be painted 8 pixels beyond the box: 80 × 30 at 60,60 gives the damage "52,52
    // 96x46".
    text->Width(80);
    text->Height(30);
    Canvas::SetLeft(*text, 60);
    Canvas::SetTop(*text, 60);
    popup->Child(BoxOf(30, 20, red));
    popup->HorizontalOffset(100);
    popup->VerticalOffset(50);
    // Children are painted in this order, and the change table uses their indexes: the mover is
    // number 2, and Move(2, 6) puts it last, above the popup.
    for (auto element : std::vector<std::shared_ptr<UIElement>>{panel, other, mover, clipped, image, text, popup})
      canvas->Children().Append(element);
  }
};

class DamageTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The expected rectangles, and the whole-window one in particular, are written for this size.
    window->Resize({200, 120});
    // A real file, since the picture that loads later is given its path as the source. Its width
    // of 8 is checked once it has loaded.
    Lumiva::Testing::WriteBytes(png, Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 6),
                                                              Platform::Imaging::ImageFormat::Png));
  }

  // Shows `scene` and takes what showing it damaged.
  void ShowFresh(Scene& scene) {
    Show(scene.canvas);
    // Showing a scene damages the whole window, and any later rectangle would vanish inside that.
    window->TakeDamage();
  }
  std::vector<std::string> Damage() {
    // Layout has to run first, because it finds the new places of moved or resized elements.
    // TakeDamage then empties the window's damage, so the next call reports what changed since
    // this one.
    dispatcher->RunUntilIdle();
    return Texts(window->TakeDamage().Rects());
  }

  // One row of the table shared by the two tests that go through all changes. `prepare` may be
  // null; `change` is called without a check and has to be set.
  struct Change {
    const char* name;
    // Done and its damage taken before the change.
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> change;
    std::vector<std::string> expected;
  };
  // Builds the table anew at each call. Some lambdas use the fixture's members through `this`, so
  // the rows must not outlive the fixture. A plain box grows by one pixel on each side: the panel,
  // 40 × 30 at 10,10, gives "9,9 42x32". Rectangles that meet are joined: the mover put at 105
  // needs 104 to 126 and the blur at 118 needs 117 to 139, which together make "104,9 35x22".
  std::vector<Change> Changes() {
    return {
      {"a brush's colour: every element painting with it", nullptr,
       [](Scene& s) { s.red->Color(Colors::Blue()); }, {"9,9 42x32", "119,69 32x22"}},
      {"a brush the panel gave up: only the element still using it",
       [](Scene& s) { s.panel->Background(std::make_shared<SolidColorBrush>(Colors::Gray())); },
       [](Scene& s) { s.red->Color(Colors::Blue()); }, {"119,69 32x22"}},
      {"a background of its own", nullptr,
       [](Scene& s) { s.mover->Background(std::make_shared<SolidColorBrush>(Colors::Red())); }, {"59,9 22x22"}},
      {"moved by layout: the old and the new place", nullptr,
       [](Scene& s) { Canvas::SetLeft(*s.mover, 100); }, {"59,9 22x22", "99,9 22x22"}},
      {"resized by layout", nullptr, [](Scene& s) { s.panel->Width(50); }, {"9,9 52x32"}},
      {"a removed child: where it was", nullptr, [](Scene& s) { s.canvas->Children().Remove(s.other); },
       {"119,69 32x22"}},
      {"an added child: where it comes", nullptr,
       [](Scene& s) { s.canvas->Children().Append(Placed(BoxOf(10, 10, s.red), 5, 100)); },
       {"4,99 12x12"}},
      {"a child moved to the top", nullptr, [](Scene& s) { s.canvas->Children().Move(2, 6); }, {"59,9 22x22"}},
      {"a child raised by its z-index", nullptr, [](Scene& s) { Canvas::SetZIndex(*s.panel, 3); }, {"9,9 42x32"}},
      {"collapsed: where it was", nullptr, [](Scene& s) { s.panel->Visibility(Visibility::Collapsed); },
       {"9,9 42x32"}},
      {"a translation that overlaps the old place joins it", nullptr,
       [](Scene& s) {
         auto shift = std::make_shared<TranslateTransform>();
         s.mover->RenderTransform(shift);
         // Set after the transform is attached, so the change has to travel from the transform to
         // its element. The old place covers 60 to 80 and the new one 70 to 90; joined and grown
         // by a pixel they give 59 to 91, a width of 32.
         shift->X(10);
       },
       {"59,9 32x22"}},
      {"a rotation about the centre: the box around the turned square", nullptr,
       [](Scene& s) {
         // Half the diagonal of a 20 × 20 square is about 14.14, so around the centre 70,20 the
         // turned box runs from 55.86 to 84.14 across. One pixel more on each side, rounded
         // outwards, gives 54 to 86.
         auto turn = std::make_shared<RotateTransform>();
         turn->Angle(45);
         s.mover->RenderTransformOrigin({0.5, 0.5});
         s.mover->RenderTransform(turn);
       },
       {"54,4 32x32"}},
      {"a change inside an ancestor's clip: only what shows", nullptr,
       [](Scene& s) { s.inner->Background(std::make_shared<SolidColorBrush>(Colors::Black())); }, {"159,19 11x11"}},
      {"an animated opacity frame",
       [&](Scene& s) {
         auto animation = std::make_shared<DoubleAnimation>();
         animation->From(1.0);
         animation->To(0.5);
         // The change advances the clock by 17 ms, so the animation is still under way when the
         // damage is read.
         animation->Duration(Duration(100ms));
         Storyboard::SetTarget(*animation, s.panel);
         Storyboard::SetTargetProperty(*animation, "Opacity");
         // Kept in the fixture so that the storyboard outlives this lambda and StopFading can
         // reach it after the case.
         fade = std::make_shared<Storyboard>();
         fade->Children().push_back(animation);
         fade->Begin();
       },
       [&](Scene&) { dispatcher->AdvanceTime(17ms); }, {"9,9 42x32"}},
      {"a picture that finished loading: its image's area", nullptr,
       [&](Scene& s) {
         s.picture->UriSource(png.string());
         // Loading is asynchronous; without the wait the damage could be read before the picture
         // has arrived.
         Await(s.picture->LoadTask());
         ASSERT_EQ(s.picture->PixelWidth(), 8u);
       },
       {"9,59 42x32"}},
      {"typed text", nullptr, [](Scene& s) { s.text->OnTextInput("abc"); }, {"52,52 96x46"}},
      {"the caret moved", [](Scene& s) { s.text->Text("hello"); }, [](Scene& s) { s.text->MoveCaret(2, Platform::UI::CaretMove::Collapse); },
       {"52,52 96x46"}},
      {"below a blur: the blur redraws too", [](Scene& s) { s.canvas->Children().Append(BlurAt(40, 25)); },
       [](Scene& s) { s.panel->Background(std::make_shared<SolidColorBrush>(Colors::Blue())); }, {"9,9 42x32", "39,24 22x22"}},
      {"beside a blur, within what it reads", [](Scene& s) { s.canvas->Children().Append(BlurAt(84, 10)); },
       [](Scene& s) { s.mover->Background(std::make_shared<SolidColorBrush>(Colors::Red())); },
       {"59,9 22x22", "83,9 22x22"}},
      {"moved below a blur's edge: all the blur, past the mover's tile",
       [](Scene& s) { s.canvas->Children().Append(BlurAt(118, 10)); },
       [](Scene& s) { Canvas::SetLeft(*s.mover, 105); }, {"59,9 22x22", "104,9 35x22"}},
      {"beside a blur, beyond what it reads", [](Scene& s) { s.canvas->Children().Append(BlurAt(100, 10)); },
       [](Scene& s) { s.mover->Background(std::make_shared<SolidColorBrush>(Colors::Red())); }, {"59,9 22x22"}},
      {"a gradient stop's colour", [](Scene& s) { s.panel->Background(s.gradient); },
       [](Scene& s) { s.gradient->GradientStops()[1]->Color(Colors::Green()); }, {"9,9 42x32"}},
      {"a gradient stop's offset", [](Scene& s) { s.panel->Background(s.gradient); },
       [](Scene& s) { s.gradient->GradientStops()[0]->Offset(0.5); }, {"9,9 42x32"}},
      {"a gradient stop added", [](Scene& s) { s.panel->Background(s.gradient); },
       [](Scene& s) { s.gradient->GradientStops().push_back(StopOf(Colors::Yellow(), 0.5)); }, {"9,9 42x32"}},
      {"a gradient stop removed", [](Scene& s) { s.panel->Background(s.gradient); },
       [](Scene& s) { s.gradient->GradientStops().erase(s.gradient->GradientStops().begin()); }, {"9,9 42x32"}},
      {"a geometry added to a group", [](Scene& s) { s.canvas->Children().Append(s.path); },
       [](Scene& s) { s.group->Children().push_back(RectangleOf({10, 10, 10, 10})); }, {"158,88 24x24"}},
      {"a geometry of a group changed", [](Scene& s) { s.canvas->Children().Append(s.path); },
       [](Scene& s) { std::static_pointer_cast<RectangleGeometry>(s.group->Children()[0])->Rect({5, 0, 10, 10}); },
       {"158,88 19x14"}},
      {"a geometry removed from a group", [](Scene& s) { s.canvas->Children().Append(s.path); },
       [](Scene& s) { s.group->Children().clear(); }, {"158,88 14x14"}},
      {"a popup opened", nullptr, [](Scene& s) { s.popup->IsOpen(true); }, {"99,49 32x22"}},
      {"a popup closed", [](Scene& s) { s.popup->IsOpen(true); }, [](Scene& s) { s.popup->IsOpen(false); },
       {"99,49 32x22"}},
      {"the window resized: all of it", nullptr, [&](Scene&) { window->Resize({220, 130}); }, {"0,0 220x130"}},
    };
  }
  void StopFading() {
    // `fade` is empty except after the opacity case. Left running, that storyboard could go on
    // animating while later cases move the clock.
    if (fade) fade->Stop();
    fade.reset();
  }

  // Has to be declared before `png`, whose initialiser reads its path: members are initialised in
  // the order of their declaration.
  Lumiva::Testing::TempDirectory temp;
  std::filesystem::path png = temp.Path() / "picture.png";
  std::shared_ptr<Storyboard> fade;
};

TEST_F(DamageTest, EachChangeDamagesWhereTheElementsConcernedWereAndAreDrawn) {
  for (const auto& c : Changes()) {
    SCOPED_TRACE(c.name);
    // The last change leaves the window at 220 × 130, so the size is set back before each case.
    window->Resize({200, 120});
    // A new scene for each case, because the changes alter shared brushes, gradients and geometry
    // for good.
    Scene scene;
    ShowFresh(scene);
    if (c.prepare) {
      c.prepare(scene);
      // The result is dropped: this settles the layout after `prepare` and clears its damage, so
      // that what is read below comes from `change` alone.
      Damage();
    }
    c.change(scene);
    EXPECT_EQ(Damage(), c.expected);
    StopFading();
  }
}

// Redrawing only the damage over the last frame gives the same bytes as drawing everything.
TEST_F(DamageTest, RedrawingTheDamageOverTheLastFrameGivesTheWholeDrawing) {
  using Platform::Graphics::Bitmap;
  // One renderer serves all cases at both scales, so nothing left from an earlier drawing may show
  // in a later one.
  ElementRenderer renderer;
  auto drawn = [&](double scale) {
    Size size = window->Bounds().Size();
    // The window's size is in view pixels and the bitmap's in device pixels: 200 × 120 at scale 2
    // needs 400 × 240.
    auto target = Bitmap::Create({static_cast<std::uint32_t>(size.Width * scale), static_cast<std::uint32_t>(size.Height * scale)});
    renderer.Draw(*window, target, scale);
    return target;
  };
  for (double scale : {1.0, 2.0}) {
    for (const auto& c : Changes()) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      window->Resize({200, 120});
      Scene scene;
      scene.canvas->Background(std::make_shared<SolidColorBrush>(Colors::White()));
      Show(scene.canvas);
      if (c.prepare) c.prepare(scene);
      dispatcher->RunUntilIdle();
      // Emptied at the same state that `kept` is drawn from, with layout settled. The damage taken
      // after the change is then exactly what separates `kept` from the new frame.
      window->TakeDamage();
      auto kept = drawn(scale);
      c.change(scene);
      dispatcher->RunUntilIdle();
      auto damage = window->TakeDamage();
      // After a resize the kept bitmap no longer has the window's size and cannot be patched, so
      // here it is enough that the damage is the whole window.
      if (window->Bounds() != Rect(0, 0, 200, 120)) {
        EXPECT_EQ(damage.Rects(), std::vector<Rect>{window->Bounds()});
      } else {
        // Paints into `kept` itself. Damage that is too small leaves old pixels behind and the
        // comparison with a full drawing fails. Damage that is too large would pass here; the test
        // with exact rectangles catches that.
        renderer.DrawRegion(*window, kept, scale, damage.Rects());
        EXPECT_TRUE(Platform::Graphics::Testing::SameBytes(*kept, *drawn(scale)));
      }
      StopFading();
    }
  }
}

TEST_F(DamageTest, AFrameWithoutChangesDamagesNothing) {
  Scene scene;
  ShowFresh(scene);
  // Values set again as they are, and layout run again, change nothing.
  scene.panel->Background(scene.red);
  // The mover is already at 60, and the caret of the empty text box is already at 0.
  Canvas::SetLeft(*scene.mover, 60);
  scene.text->MoveCaret(0, Platform::UI::CaretMove::Collapse);
  // Makes layout run again although no size or place has changed, so damage must come from a real
  // difference and not from the pass itself.
  scene.canvas->InvalidateMeasure();
  window->RenderFrame();
  EXPECT_TRUE(Damage().empty());
  EXPECT_TRUE(window->TakeDamage().IsEmpty());
}

TEST_F(DamageTest, ElementsOutsideTheWindowDamageNothingAndThoseGoneAreForgotten) {
  Scene scene;
  ShowFresh(scene);
  // Uses the shared brush but never gets a parent, so neither its colour nor its width can matter
  // to the window.
  auto loose = BoxOf(10, 10, scene.red);
  auto gone = BoxOf(10, 10, scene.red);
  scene.canvas->Children().Append(gone);
  Damage();
  scene.canvas->Children().Remove(gone);
  // Drops the last reference now that the canvas has let go of the element. The brush must not
  // keep it alive or reach for it later.
  gone.reset();
  Damage();
  // The brush no longer knows the element that went, and the one never shown changes nothing.
  scene.panel->Background(nullptr);
  // With the panel and `other` off the brush, it is left with `loose` and the child of the closed
  // popup, and neither of them is on screen.
  scene.other->Background(nullptr);
  Damage();
  scene.red->Color(Colors::Yellow());
  loose->Width(30);
  EXPECT_TRUE(Damage().empty());
}

TEST_F(DamageTest, ScrollingDamagesTheViewportOnly) {
  auto viewer = std::make_shared<ScrollViewer>();
  viewer->Width(50);
  viewer->Height(40);
  viewer->Content(Platform::Runtime::Value(std::static_pointer_cast<UIElement>(BoxOf(50, 200, std::make_shared<SolidColorBrush>(Colors::Red())))));
  Canvas::SetLeft(*viewer, 20);
  Canvas::SetTop(*viewer, 10);
  auto canvas = std::make_shared<Canvas>();
  canvas->Children().Append(viewer);
  Show(canvas);
  window->TakeDamage();

  // Scrolls down by 30 and leaves the horizontal offset and the zoom alone. The content is 200
  // high, but the damage is exactly the 50 × 40 viewport, without the extra pixel that a box gets.
  viewer->ChangeView(std::nullopt, 30, std::nullopt);
  EXPECT_EQ(Damage(), std::vector<std::string>{"20,10 50x40"});
}

TEST_F(DamageTest, AnElementThatOutlivesItsWindowDamagesTheNextOne) {
  auto box = Placed(BoxOf(20, 10, std::make_shared<SolidColorBrush>(Colors::Red())), 5, 5);
  auto canvas = std::make_shared<Canvas>();
  canvas->Children().Append(box);
  {
    // Destroyed at the end of this block while the box still has a change waiting in it. That must
    // not leave the box marked as already damaged, or its later changes would be lost.
    auto first = Window::Create({100, 100});
    first->Content(canvas);
    dispatcher->RunUntilIdle();
    // Left waiting in the first window's damage.
    box->Background(std::make_shared<SolidColorBrush>(Colors::Green()));
  }
  Show(canvas);
  window->TakeDamage();
  // The box is 20 × 10 at 5,5, so "4,4 22x12" shows that its damage now reaches the window it has
  // moved to.
  box->Background(std::make_shared<SolidColorBrush>(Colors::Blue()));
  EXPECT_EQ(Damage(), std::vector<std::string>{"4,4 22x12"});
}

TEST_F(DamageTest, RenderRequestedIsRaisedOnceEachTimeTheDamageStopsBeingEmpty) {
  int requests = 0;
  window->RenderRequested.add([&](const auto& sender, const auto&) {
    EXPECT_EQ(sender, window);
    ++requests;
  });
  Scene scene;
  Show(scene.canvas);
  EXPECT_EQ(requests, 1) << "the first frame damages the whole window";
  EXPECT_EQ(Texts(window->TakeDamage().Rects()), std::vector<std::string>{"0,0 200x120"});

  scene.red->Color(Colors::Blue());
  EXPECT_EQ(requests, 1) << "not before the layout pass";
  // A second change before the same layout pass: both end up in one batch of damage and raise one
  // request.
  Canvas::SetLeft(*scene.mover, 100);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2);
  // The damage from the last pass has not been taken yet, so this adds to a region that is not
  // empty and raises nothing.
  scene.inner->Background(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2) << "still damaged: no second request";

  window->TakeDamage();
  window->RenderFrame();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2) << "nothing changed";

  // Taken before the layout pass came: the taker draws it, no request is left behind.
  scene.red->Color(Colors::Green());
  // The colour change is reported although no layout pass has run since, so the dispatcher run
  // below finds nothing left to ask for.
  EXPECT_FALSE(window->TakeDamage().IsEmpty());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2);

  // The damage is empty again by now, so this change starts a new round with its own request.
  scene.red->Color(Colors::Red());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 3);
}

TEST(RegionTest, KeepsFewRectanglesOnWholePixels) {
  struct Case {
    const char* name;
    std::vector<Rect> added;
    std::vector<std::string> expected;
  };
  // Rounding goes down at the near edges and up at the far ones: 0.5 to 10.5 becomes 0 to 11, and
  // 1.25 to 11.25 becomes 1 to 12. In the last row the third rectangle joins the first into 0 to
  // 20, which then touches the second, so joining has to go on until nothing meets.
  const Case cases[] = {
      {"rounded outwards", {{0.5, 1.25, 10, 10}}, {"0,1 11x11"}},
      {"empty ones add nothing", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
      {"inside another", {{0, 0, 20, 20}, {5, 5, 5, 5}}, {"0,0 20x20"}},
      {"around another", {{5, 5, 5, 5}, {0, 0, 20, 20}}, {"0,0 20x20"}},
      {"side by side join", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {"0,0 20x10"}},
      {"far apart stay apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {"0,0 10x10", "50,50 10x10"}},
      {"a join that reaches a third joins it too", {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}}, {"0,0 30x10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Region region;
    for (const auto& rect : c.added) region.Add(rect);
    EXPECT_EQ(Texts(region.Rects()), c.expected);
  }

  Region many;
  // Rectangles 5 wide in steps of 20, alternating between y = 0 and y = 40: none touches another,
  // so the limit of 16 can be kept just by joining ones that lie apart.
  for (int i = 0; i < 40; ++i) many.Add(Rect(i * 20, (i % 2) * 40, 5, 5));
  EXPECT_LE(many.Rects().size(), 16u);
  // A forced join may cover more than was added but must not lose anything, so a pixel inside each
  // original is probed.
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(many.Intersects(Rect(i * 20 + 1, (i % 2) * 40 + 1, 1, 1))) << i;
  // The last rectangle starts at 39 × 20 = 780 and ends at 785; the lower row ends at 40 + 5 = 45.
  EXPECT_EQ(Text(many.Bounds()), "0,0 785x45");
}

}  // namespace
