/*
 * Drives a two-layer picture show by moving the dispatcher's clock and checks which picture is
 * visible after each change. The front image fades in over the back one, so Shown picks the layer
 * by the front's opacity. Start puts the clock one second past the start, and each Next then
 * covers one tick and its whole fade. Tests that step by hand have to keep to that rhythm, or they
 * would look in the middle of a fade.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pages/Views/ImageAnimation.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

namespace {

using namespace std::chrono_literals;
using LumivaPro::Views::ImageAnimation;

// The first two also match the control's initial pictures: the back layer starts with P0 and the
// front with P1, even when no list is set.
const std::string P0 = "ms-appx:///Assets/LoginImages/A1.png";
const std::string P1 = "ms-appx:///Assets/LoginImages/A2.png";
const std::string P2 = "ms-appx:///Assets/LoginImages/A3.png";

class ImageAnimationTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Platform::UI::Window::Create({320, 200});
    page = std::make_shared<Platform::UI::Grid>();
    show = ImageAnimation::Create();
    page->Children().Append(show);
    window->Content(page);
    window->UpdateLayout();
  }
  void TearDown() override {
    window.reset();
    DispatcherTest::TearDown();
  }

  // An image without a bitmap source gives an empty string.
  static std::string SourceOf(const Platform::UI::Image& image) {
    auto bitmap = std::dynamic_pointer_cast<Platform::UI::BitmapImage>(image.Source());
    return bitmap ? bitmap->UriSource() : std::string();
  }
  // The picture a person sees: the front one once it has faded in, else the back one.
  std::string Shown() const {
    return show->FrontImage()->Opacity() > 0.5 ? SourceOf(*show->FrontImage()) : SourceOf(*show->BackImage());
  }
  // Starts the show, or lets it go on after a reload, one second before the clock's steps, so
  // that each step of Next ends just as a fade does.
  void Start() {
    show->StartAnimation();
    // The first Next then ends at Interval + 1 s: the tick came at Interval and its fade has just
    // finished.
    dispatcher->AdvanceTime(1s);
  }
  // One change: a tick of the timer and its one-second fade.
  std::string Next() {
    dispatcher->AdvanceTime(ImageAnimation::Interval);
    return Shown();
  }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<Platform::UI::Grid> page;
  std::shared_ptr<ImageAnimation> show;
};

TEST_F(ImageAnimationTest, PicturesAreRevealedInOrderAfterTheInitialOnes) {
  EXPECT_TRUE(show->AnimImages().empty());
  show->AnimImages({P0, P1, P2});
  EXPECT_EQ(Shown(), P0) << "the back picture shows first";
  dispatcher->AdvanceTime(10s);
  EXPECT_EQ(Shown(), P0) << "idle until started";
  Start();
  EXPECT_EQ(Next(), P1) << "the front's own picture fades in";
  std::vector<std::string> revealed;
  for (int i = 0; i < 4; ++i) revealed.push_back(Next());
  // P1 comes twice in a row, first as the front's initial picture and then as entry 1 of the list.
  // After P2 the index wraps to P0.
  EXPECT_EQ(revealed, (std::vector<std::string>{P1, P2, P0, P1}));
}

TEST_F(ImageAnimationTest, EmptyAndOnePictureLists) {
  Start();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Next(), P0) << "an empty list never fades";
  EXPECT_EQ(show->FrontImage()->Opacity(), 0.0);

  show->AnimImages({P2});
  // Enough changes for both layers to give up their initial pictures.
  for (int i = 0; i < 3; ++i) Next();
  EXPECT_EQ(SourceOf(*show->FrontImage()), P2);
  EXPECT_EQ(SourceOf(*show->BackImage()), P2) << "every change reloads the one picture";
}

TEST_F(ImageAnimationTest, AListShortenedDuringAFadeStaysWithinIt) {
  show->AnimImages({P0, P1, P2});
  Start();
  Next();
  // The clock stands at twice the interval plus 0.5 s, half way through the second fade.
  dispatcher->AdvanceTime(ImageAnimation::Interval - 500ms);  // the index is now 2, the fade runs
  show->AnimImages({P2});
  // Finishes that fade and brings the clock back in step with Next.
  dispatcher->AdvanceTime(500ms);
  // The index is taken modulo the new length, 2 % 1 = 0, so it does not run past the shorter list.
  EXPECT_EQ(SourceOf(*show->FrontImage()), P2) << "picture 2 of 1 is picture 0";
  EXPECT_EQ(Next(), P2);
}

TEST_F(ImageAnimationTest, NothingRunsAfterUnloadAndAReloadAnimatesAgain) {
  show->AnimImages({P0, P1, P2});
  Start();
  Next();
  page->Children().Clear();
  window->UpdateLayout();
  // Taken after the unload has been laid out, as the state that must not move for the next thirty
  // seconds.
  const double opacity = show->FrontImage()->Opacity();
  const auto back = SourceOf(*show->BackImage());
  dispatcher->AdvanceTime(30s);
  EXPECT_EQ(show->FrontImage()->Opacity(), opacity);
  EXPECT_EQ(SourceOf(*show->BackImage()), back);

  page->Children().Append(show);
  window->UpdateLayout();
  // The same one-second lead as in Start, but without StartAnimation: loading the view again
  // resumes the show by itself.
  dispatcher->AdvanceTime(1s);
  EXPECT_EQ(Next(), back) << "the hidden picture is revealed";
  // A second timer left from the first load would already have moved on past P2.
  EXPECT_EQ(Next(), P2) << "once per change, not twice";
}

}  // namespace
