// Which part of the window a change damages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/ImageFormat.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DoubleAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectangleGeometry.h"
#include "platform/ui/RotateTransform.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TranslateTransform.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;

std::string Text(const Rect& r) {
  return std::to_string(static_cast<int>(r.X)) + "," + std::to_string(static_cast<int>(r.Y)) + " " +
         std::to_string(static_cast<int>(r.Width)) + "x" + std::to_string(static_cast<int>(r.Height));
}

// The rectangles as "x,y wxh", in reading order.
std::vector<std::string> Texts(const std::vector<Rect>& rects) {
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

std::shared_ptr<Border> Placed(const std::shared_ptr<Border>& box, double left, double top) {
  Canvas::SetLeft(*box, left);
  Canvas::SetTop(*box, top);
  return box;
}

// Elements at known places on a canvas that fills the window.
struct Scene {
  std::shared_ptr<Canvas> canvas = std::make_shared<Canvas>();
  std::shared_ptr<SolidColorBrush> red = std::make_shared<SolidColorBrush>(Colors::Red());
  std::shared_ptr<Border> panel, other, mover, inner;
  std::shared_ptr<Canvas> clipped = std::make_shared<Canvas>();
  std::shared_ptr<Image> image = std::make_shared<Image>();
  std::shared_ptr<BitmapImage> picture = std::make_shared<BitmapImage>();
  std::shared_ptr<TextBox> text = std::make_shared<TextBox>();
  std::shared_ptr<Popup> popup = std::make_shared<Popup>();

  Scene() {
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
    inner = Placed(BoxOf(30, 30, std::make_shared<SolidColorBrush>(Colors::Green())), 10, 10);
    clipped->Children().Append(inner);
    image->Width(40);
    image->Height(30);
    image->Stretch(Stretch::Fill);
    image->Source(picture);
    Canvas::SetLeft(*image, 10);
    Canvas::SetTop(*image, 60);
    text->Width(80);
    text->Height(30);
    Canvas::SetLeft(*text, 60);
    Canvas::SetTop(*text, 60);
    popup->Child(BoxOf(30, 20, red));
    popup->HorizontalOffset(100);
    popup->VerticalOffset(50);
    for (auto element : std::vector<std::shared_ptr<UIElement>>{panel, other, mover, clipped, image, text, popup})
      canvas->Children().Append(element);
  }
};

class DamageTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window->Resize({200, 120});
  }

  // Shows `scene` and takes what showing it damaged.
  void ShowFresh(Scene& scene) {
    Show(scene.canvas);
    window->TakeDamage();
  }
  std::vector<std::string> Damage() {
    dispatcher->RunUntilIdle();
    return Texts(window->TakeDamage().Rects());
  }

  Lumiva::Testing::TempDirectory temp;
};

TEST_F(DamageTest, EachChangeDamagesWhereTheElementsConcernedWereAndAreDrawn) {
  auto png = temp.Path() / "picture.png";
  Lumiva::Testing::WriteBytes(png, Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 6),
                                                            Platform::Imaging::ImageFormat::Png));
  std::shared_ptr<Storyboard> fade;
  struct Case {
    const char* name;
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> change;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a brush's colour: every element painting with it", nullptr,
       [](Scene& s) { s.red->Color(Colors::Blue()); }, {"10,10 40x30", "120,70 30x20"}},
      {"a brush the panel gave up: only the element still using it",
       [](Scene& s) { s.panel->Background(std::make_shared<SolidColorBrush>(Colors::Gray())); },
       [](Scene& s) { s.red->Color(Colors::Blue()); }, {"120,70 30x20"}},
      {"a background of its own", nullptr,
       [](Scene& s) { s.mover->Background(std::make_shared<SolidColorBrush>(Colors::Red())); }, {"60,10 20x20"}},
      {"moved by layout: the old and the new place", nullptr,
       [](Scene& s) { Canvas::SetLeft(*s.mover, 100); }, {"60,10 20x20", "100,10 20x20"}},
      {"resized by layout", nullptr, [](Scene& s) { s.panel->Width(50); }, {"10,10 50x30"}},
      {"a removed child: where it was", nullptr, [](Scene& s) { s.canvas->Children().Remove(s.other); },
       {"120,70 30x20"}},
      {"an added child: where it comes", nullptr,
       [](Scene& s) { s.canvas->Children().Append(Placed(BoxOf(10, 10, s.red), 5, 100)); },
       {"5,100 10x10"}},
      {"a child moved to the top", nullptr, [](Scene& s) { s.canvas->Children().Move(2, 6); }, {"60,10 20x20"}},
      {"a child raised by its z-index", nullptr, [](Scene& s) { Canvas::SetZIndex(*s.panel, 3); }, {"10,10 40x30"}},
      {"collapsed: where it was", nullptr, [](Scene& s) { s.panel->Visibility(Visibility::Collapsed); },
       {"10,10 40x30"}},
      {"a translation that overlaps the old place joins it", nullptr,
       [](Scene& s) {
         auto shift = std::make_shared<TranslateTransform>();
         s.mover->RenderTransform(shift);
         shift->X(10);
       },
       {"60,10 30x20"}},
      {"a rotation about the centre: the box around the turned square", nullptr,
       [](Scene& s) {
         auto turn = std::make_shared<RotateTransform>();
         turn->Angle(45);
         s.mover->RenderTransformOrigin({0.5, 0.5});
         s.mover->RenderTransform(turn);
       },
       {"55,5 30x30"}},
      {"a change inside an ancestor's clip: only what shows", nullptr,
       [](Scene& s) { s.inner->Background(std::make_shared<SolidColorBrush>(Colors::Black())); }, {"160,20 10x10"}},
      {"an animated opacity frame",
       [&](Scene& s) {
         auto animation = std::make_shared<DoubleAnimation>();
         animation->From(1.0);
         animation->To(0.5);
         animation->Duration(Duration(100ms));
         Storyboard::SetTarget(*animation, s.panel);
         Storyboard::SetTargetProperty(*animation, "Opacity");
         fade = std::make_shared<Storyboard>();
         fade->Children().push_back(animation);
         fade->Begin();
       },
       [&](Scene&) { dispatcher->AdvanceTime(17ms); }, {"10,10 40x30"}},
      {"a picture that finished loading: its image's area", nullptr,
       [&](Scene& s) {
         s.picture->UriSource(png.string());
         Await(s.picture->LoadTask());
         ASSERT_EQ(s.picture->PixelWidth(), 8u);
       },
       {"10,60 40x30"}},
      {"typed text", nullptr, [](Scene& s) { s.text->OnTextInput("abc"); }, {"60,60 80x30"}},
      {"the caret moved", [](Scene& s) { s.text->Text("hello"); }, [](Scene& s) { s.text->MoveCaret(2, false); },
       {"60,60 80x30"}},
      {"a popup opened", nullptr, [](Scene& s) { s.popup->IsOpen(true); }, {"100,50 30x20"}},
      {"a popup closed", [](Scene& s) { s.popup->IsOpen(true); }, [](Scene& s) { s.popup->IsOpen(false); },
       {"100,50 30x20"}},
      {"the window resized: all of it", nullptr, [&](Scene&) { window->Resize({220, 130}); }, {"0,0 220x130"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Resize({200, 120});
    Scene scene;
    ShowFresh(scene);
    if (c.prepare) {
      c.prepare(scene);
      Damage();
    }
    c.change(scene);
    EXPECT_EQ(Damage(), c.expected);
    if (fade) fade->Stop();
    fade.reset();
  }
}

TEST_F(DamageTest, AFrameWithoutChangesDamagesNothing) {
  Scene scene;
  ShowFresh(scene);
  // Values set again as they are, and layout run again, change nothing.
  scene.panel->Background(scene.red);
  Canvas::SetLeft(*scene.mover, 60);
  scene.text->MoveCaret(0, false);
  scene.canvas->InvalidateMeasure();
  window->RenderFrame();
  EXPECT_TRUE(Damage().empty());
  EXPECT_TRUE(window->TakeDamage().IsEmpty());
}

TEST_F(DamageTest, ElementsOutsideTheWindowDamageNothingAndThoseGoneAreForgotten) {
  Scene scene;
  ShowFresh(scene);
  auto loose = BoxOf(10, 10, scene.red);
  auto gone = BoxOf(10, 10, scene.red);
  scene.canvas->Children().Append(gone);
  Damage();
  scene.canvas->Children().Remove(gone);
  gone.reset();
  Damage();
  // The brush no longer knows the element that went, and the one never shown changes nothing.
  scene.panel->Background(nullptr);
  scene.other->Background(nullptr);
  Damage();
  scene.red->Color(Colors::Yellow());
  loose->Width(30);
  EXPECT_TRUE(Damage().empty());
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
  Canvas::SetLeft(*scene.mover, 100);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2);
  scene.inner->Background(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2) << "still damaged: no second request";

  window->TakeDamage();
  window->RenderFrame();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2) << "nothing changed";

  // Taken before the layout pass came: the taker draws it, no request is left behind.
  scene.red->Color(Colors::Green());
  EXPECT_FALSE(window->TakeDamage().IsEmpty());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(requests, 2);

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
  for (int i = 0; i < 40; ++i) many.Add(Rect(i * 20, (i % 2) * 40, 5, 5));
  EXPECT_LE(many.Rects().size(), 16u);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(many.Intersects(Rect(i * 20 + 1, (i % 2) * 40 + 1, 1, 1))) << i;
  EXPECT_EQ(Text(many.Bounds()), "0,0 785x45");
}

}  // namespace
