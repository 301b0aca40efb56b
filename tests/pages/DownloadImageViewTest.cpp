/*
 * Checks how the download panel turns a canvas size and a quality slider into a picture size. Init
 * picks a start share, the slider then replaces it, and a press on the button raises DownloadImage
 * with the source size, the current size and the percentage, which the fixture records in
 * downloads. The percentage is a share of the area, so each side scales by its square root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/Views/ShareDounload/DownloadImageView.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Taps.h"

namespace {

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Views::ShareDounload::DownloadImageView;
using LumivaPro::Views::ShareDounload::QualityArgs;

class DownloadImageViewTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Platform::UI::Window::Create({400, 300});
    page = std::make_shared<Platform::UI::Grid>();
    view = DownloadImageView::Create();
    page->Children().Append(view);
    window->Content(page);
    window->UpdateLayout();
    view->DownloadImage.add([this](const auto& sender, const QualityArgs& args) {
      EXPECT_EQ(sender, view);
      downloads.push_back({args.SourceSize(), args.CurrentSize(), args.Percent()});
    });
  }
  void TearDown() override {
    window.reset();
    DispatcherTest::TearDown();
  }

  bool Press() { return Lumiva::Testing::TapCentre(*view->ImageDownload()); }
  std::string Shown() const { return view->ImageSize()->Text(); }
  // The layout between removing and adding lets the view really unload; without it the two changes
  // could cancel out before the next layout.
  void Reload() {
    page->Children().Clear();
    window->UpdateLayout();
    page->Children().Append(view);
    window->UpdateLayout();
  }

  struct Download {
    CanvasSize source;
    CanvasSize current;
    float percent;
  };

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<Platform::UI::Grid> page;
  std::shared_ptr<DownloadImageView> view;
  std::vector<Download> downloads;
};

TEST_F(DownloadImageViewTest, StartsAtTheShareThatHoldsTwoMegapixelsSquared) {
  struct Case {
    CanvasSize canvas;
    double slider;
    const char* shown;
  };
  // The target is 2048 × 2048 = 4,194,304 pixels. For 4000 × 3000 the share is 4,194,304 /
  // 12,000,000 = 0.3495, shown as 34; the sides scale by its root 0.5912 to 2364.8 × 1773.6 and
  // are cut, not rounded, for the text. Canvases at or below the target start at 100.
  for (const Case& c : {Case{{4000, 3000}, 34, "2364 x 1773"}, Case{{2048, 2048}, 100, "2048 x 2048"},
                        Case{{800, 600}, 100, "800 x 600"}}) {
    view->Init(c.canvas);
    EXPECT_EQ(view->ImageQuality()->Value(), c.slider) << c.shown;
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(DownloadImageViewTest, TheSizeFollowsTheExactStartShareUntilTheSliderMoves) {
  view->Init({4000, 3000});
  EXPECT_NEAR(view->PxWidth(), 2364.8, 0.05);
  EXPECT_NEAR(view->PxHeight(), 1773.6, 0.05);
  ASSERT_TRUE(Press());
  ASSERT_EQ(downloads.size(), 1u);
  // The exact share 0.3495 is kept beside the slider's whole 34; computing from 34 would give a
  // width of about 2332.
  EXPECT_NEAR(downloads[0].current.Width, 2364.8, 0.05) << "unrounded";
  EXPECT_NEAR(downloads[0].current.Height, 1773.6, 0.05);
  EXPECT_EQ(downloads[0].source, CanvasSize(4000, 3000));
  EXPECT_EQ(downloads[0].percent, 34.0f);
}

TEST_F(DownloadImageViewTest, MovingTheSliderKeepsTheAspectAndTheAreaShare) {
  view->Init({2000, 1000});
  view->ImageQuality()->Value(25);
  // A quarter of the area is half of each side: √0.25 × 2000 = 1000.
  EXPECT_EQ(Shown(), "1000 x 500");
  ASSERT_TRUE(Press());
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].current, CanvasSize(1000, 500));
  EXPECT_EQ(downloads[0].percent, 25.0f);
  // The slider's range has no 0: a share of 0 would save a picture without pixels.
  view->ImageQuality()->Value(0);
  EXPECT_EQ(view->ImageQuality()->Value(), 1);
  EXPECT_EQ(Shown(), "200 x 100");
}

TEST_F(DownloadImageViewTest, APressBeforeInitUsesTheOnePixelPlaceholder) {
  ASSERT_TRUE(Press());
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].source, CanvasSize(1, 1));
}

TEST_F(DownloadImageViewTest, WithoutAHandlerAPressDoesNothingAndAReloadedPanelRaisesOncePerPress) {
  // Reload later clears the page, so this panel is gone by the time the recorded one is pressed.
  auto bare = DownloadImageView::Create();
  page->Children().Append(bare);
  window->UpdateLayout();
  bare->Init({100, 100});
  EXPECT_TRUE(Lumiva::Testing::TapCentre(*bare->ImageDownload()));

  view->Init({100, 100});
  Reload();
  Reload();
  ASSERT_TRUE(Press());
  // Two reloads and one press: a handler attached again at each loading without being detached
  // would give more than one.
  EXPECT_EQ(downloads.size(), 1u);
  view->ImageQuality()->Value(64);
  EXPECT_EQ(Shown(), "80 x 80") << "the slider still answers after a reload";
}

}  // namespace
