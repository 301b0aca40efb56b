// The brush sample of the settings panel: its own engine, drawn with packaged pens on a real
// engine and compared pixel by pixel, its values passed to the brush record, and its life across
// unloads and late pen loads.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/UImage.h"
#include "editor/workspace/views/BrushesSettingSuggested.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/threading/ThreadPool.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/runtime/GlobalSlot.h"
#include "tests/support/SourceTree.h"
#include "tests/workspace/views/ShellHostTest.h"
#include "tests/support/Gate.h"

namespace {

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::CanvasValues;
using LumivaPro::Views::BrushesSettingSuggested;
using Platform::Graphics::Color;

std::shared_ptr<Lumiva::IO::VFile> PackagedPen(const std::string& name) {
  return std::make_shared<Lumiva::IO::VFile>(Lumiva::Testing::SourcePath("assets/Assets/Brushes/" + name).string());
}

// Copies row by row because Stride may be longer than the four bytes per pixel of the visible
// part. Leaving out the padding lets two frames be compared by their pixels alone.
std::vector<std::uint8_t> SampleFrameBytes(const Platform::Graphics::Bitmap& bitmap) {
  std::vector<std::uint8_t> bytes;
  const auto size = bitmap.PixelSize();
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* row = bitmap.Bits() + std::size_t{y} * bitmap.Stride();
    bytes.insert(bytes.end(), row, row + std::size_t{size.width} * 4);
  }
  return bytes;
}

// Counts pixels whose fourth byte, the alpha, is not zero, so faint edges count too. For x = 2
// that is row[11].
int SampleOpaquePixels(const Platform::Graphics::Bitmap& bitmap) {
  int count = 0;
  const auto size = bitmap.PixelSize();
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* row = bitmap.Bits() + std::size_t{y} * bitmap.Stride();
    for (std::uint32_t x = 0; x < size.width; ++x) count += row[x * 4 + 3] != 0;
  }
  return count;
}

// Every worker of the process's pool waits until this is let go: work posted meanwhile waits.
class PoolHeld {
 public:
  // Posts one blocking task per worker and returns once all of them are waiting; a blocked worker
  // cannot take a second task, so each holds one. Creating this on a pool worker, or while another
  // PoolHeld is alive, would wait forever, because the count could not be reached.
  PoolHeld() {
    auto& pool = Platform::Threading::ThreadPool::Default();
    for (unsigned i = 0; i < pool.ThreadCount(); ++i) {
      pool.Post([this] {
        {
          std::lock_guard lock(mutex_);
          ++waiting_;
        }
        changed_.notify_all();
        gate_.Wait();
      });
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ == pool.ThreadCount(); });
  }
  ~PoolHeld() { gate_.Open(); }
  // The posted tasks hold `this`, so the object has to stay where it was made.
  PoolHeld(const PoolHeld&) = delete;
  PoolHeld& operator=(const PoolHeld&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_, as the workers raise it while the constructor waits on it.
  unsigned waiting_ = 0;
  Lumiva::Testing::Gate gate_;
};

// Shows samples in the shell's host panel on an 800 × 600 board. A test makes a control with
// Sample, puts it on screen with Load, reads what was presented through Frame and takes it away
// with Unload.
class BrushSampleTest : public Lumiva::Testing::ShellHostTest {
 protected:
  void SetUp() override {
    ShellHostTest::SetUp();
    // Has to come before the board is set below: restoring this state is how a test gets a process
    // without a board.
    beforeTheBoard.emplace(Platform::Runtime::GlobalSlots::SaveAll());
    CanvasValues::SwapChainScaleStatic(1.0f);
    CanvasValues::SwapChainActualSize(CanvasSize(800, 600));
  }
  // A sample made with `pen`, its brush values set before it is shown.
  std::shared_ptr<BrushesSettingSuggested> Sample(const std::string& pen, float size) {
    auto control = BrushesSettingSuggested::Create();
    control->SelectedPen(PackagedPen(pen));
    control->Opacity(100);
    control->BrushSize(size);
    control->Spacing(30);
    return control;
  }
  // The first dispatcher run lets the control load and start its pen; the task is then awaited,
  // and the second run handles what the finished pen posted, such as the first drawing. Asking for
  // PenLoading before the first run would be too early.
  void Load(const std::shared_ptr<BrushesSettingSuggested>& control) {
    host->Children().Append(control);
    dispatcher->RunUntilIdle();
    Await(control->PenLoading());
    dispatcher->RunUntilIdle();
  }
  void Unload(const std::shared_ptr<BrushesSettingSuggested>&) {
    // Empties the whole host, whichever control is passed, so a test shows one sample at a time.
    host->Children().Clear();
    dispatcher->RunUntilIdle();
  }
  // The sample as shown: its first drawing after the pen loaded, or a redraw.
  std::shared_ptr<const Platform::Graphics::Bitmap> Frame(const BrushesSettingSuggested& control) {
    return control.FrameSurface()->FrontBuffer();
  }
  // The process as it was before the canvas first fitted a board.
  std::optional<Platform::Runtime::GlobalSlots::Saved> beforeTheBoard;
};

// The golden pictures are brush_sample_20 and brush_sample_60. Each sample is unloaded before the
// next one is made.
TEST_F(BrushSampleTest, TheSampleStrokeMatchesItsGoldenPictureAtTwoSizes) {
  for (const float size : {20.0f, 60.0f}) {
    auto control = Sample("brush_hard_round.png", size);
    Load(control);
    ASSERT_TRUE(control->PreviewImage()) << size;
    auto frame = Frame(*control);
    ASSERT_TRUE(frame) << size;
    EXPECT_EQ(frame->PixelSize(), (Platform::Graphics::SizeU{1024, 1024}));
    EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*frame, "brush_sample_" + std::to_string(int(size))))
        << size;
    Unload(control);
  }
}

// The brush width is size / 100 × the board's shorter side × 0.25, divided by the scale. For size
// 20 on 800 × 600 that is 0.2 × 600 × 0.25 = 30, and it is known before the sample is loaded.
TEST_F(BrushSampleTest, TheBoardSizesTheSampleAndItsTouches) {
  auto control = Sample("brush_hard_round.png", 20);
  EXPECT_FLOAT_EQ(control->BrushInfo()->KeepSizeWidth(), 30.0f) << "20 % of a quarter of the shorter side";
  Load(control);
  std::vector<std::pair<float, float>> touches;
  for (const auto& touch : control->TouchPoints()->Items()) touches.emplace_back(touch->Point().x, touch->Point().y);
  EXPECT_EQ(touches, (std::vector<std::pair<float, float>>{{-100, 300}, {0, 200}, {100, 20}, {200, 200}, {280, 0},
                                                           {300, -200}}));
  EXPECT_EQ(control->SampleLayer()->Width(), 800);
  EXPECT_EQ(control->SampleLayer()->Height(), 600);
  EXPECT_EQ(control->SampleLayer()->TexturePixelWidth(), 800);
  Unload(control);

  // A large board halves the sample each way; the first touch's x stays -100.
  CanvasValues::SwapChainActualSize(CanvasSize(3000, 2000));
  EXPECT_EQ(BrushesSettingSuggested::Scale(), 2.0f);
  auto large = Sample("brush_hard_round.png", 20);
  // 0.2 × 2000 × 0.25 = 100, halved by the scale to 50. The texture goes from 3000 to 1500 in the
  // same way, and the first touch's y from 300 to 150.
  EXPECT_FLOAT_EQ(large->BrushInfo()->KeepSizeWidth(), 20.0f / 100 * 2000 * 0.25f / 2);
  Load(large);
  EXPECT_EQ(large->SampleLayer()->TexturePixelWidth(), 1500);
  const auto& points = large->TouchPoints()->Items();
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[0]->Point().x, -100);
  EXPECT_EQ(points[0]->Point().y, 150);
  EXPECT_EQ(points[5]->Point().x, 150);
}

// The fraction is spacing / 100 but at least 0.05, and the drawn spacing is the whole part of
// brush width × fraction but at least 1. Sizes 20 and 60 give widths of 30 and 90 on this board.
TEST_F(BrushSampleTest, SpacingIsAFractionOfTheSizeAndNeverZero) {
  auto control = Sample("brush_hard_round.png", 20);
  EXPECT_EQ(control->SpacingCalculation(), 0) << "no pen loaded: spacing is only stored";
  Load(control);
  const struct {
    float size, spacing, fraction, drawn;
  } cases[] = {
      {20, 50, 0.5f, 15},    // 30 × 0.5
      {20, 0, 0.05f, 1},     // 30 × 0.05 = 1.5, whole part 1
      {60, 0, 0.05f, 4},     // 90 × 0.05 = 4.5
      {0.1f, 10, 0.1f, 1},   // 0.15 × 0.1 below 1 still spaces by 1
      {60, 100, 1, 90},
  };
  for (const auto& c : cases) {
    // The size is set first, so that the spacing change that follows is worked out with this
    // case's width.
    control->BrushSize(c.size);
    control->Spacing(c.spacing == 0 ? 7 : 0);  // a real change, whatever the last case left
    control->Spacing(c.spacing);
    EXPECT_FLOAT_EQ(control->SpacingCalculation(), c.fraction) << c.size << " " << c.spacing;
    EXPECT_EQ(control->BrushInfo()->Spacing(), c.drawn) << c.size << " " << c.spacing;
  }
}

TEST_F(BrushSampleTest, TheColourCountsOnlyForAHueBrush) {
  auto control = Sample("brush_hard_round.png", 20);
  Load(control);
  const Color white = Color::FromArgb(255, 255, 255, 255), red = Color::FromArgb(255, 255, 0, 0);
  const auto redraw = [&] {
    // Setting another size and then the first one again forces a redraw, and ending at 20 keeps
    // the frames comparable.
    control->BrushSize(21);
    control->BrushSize(20);
    return SampleFrameBytes(*Frame(*control));
  };
  const auto plain = redraw();
  control->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(red));
  EXPECT_EQ(control->BrushInfo()->BrushColor(), white);
  EXPECT_EQ(redraw(), plain) << "the sample stays white";

  control->IsNeedHueJitterSlider(true);
  control->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(Color::FromArgb(255, 0, 0, 255)));
  EXPECT_EQ(control->BrushInfo()->BrushColor(), Color::FromArgb(255, 0, 0, 255));
  EXPECT_NE(redraw(), plain) << "a hue brush draws in its colour";
}

// The control is not in the host yet, so the values have to reach the brush record without an
// engine. `info` refers to that same record, which is read again after the load.
TEST_F(BrushSampleTest, ValuesReachTheRecordAndOnlyALoadedSampleDraws) {
  auto control = BrushesSettingSuggested::Create();
  control->SelectedPen(PackagedPen("brush_hard_round.png"));
  control->Opacity(80);
  control->BrushAngle(45);
  control->SizeJitter(10);
  control->AngleJitter(20);
  control->Squish(30);
  control->Scatter(40);
  control->HueJitter(50);
  control->BrushSize(20);
  const auto& info = *control->BrushInfo();
  EXPECT_EQ(info.Opacity(), 80);
  EXPECT_EQ(info.Angle(), 45);
  EXPECT_EQ(info.SizeJitter(), 10);
  EXPECT_EQ(info.JitterSliderValueAngle(), 20);
  EXPECT_EQ(info.Squish(), 30);
  EXPECT_EQ(info.Scatter(), 40);
  EXPECT_EQ(info.HueJitter(), 50);
  EXPECT_EQ(control->FrameSurface()->PresentCount(), 0u) << "nothing is drawn before the sample loads";
  EXPECT_FALSE(Frame(*control));

  Load(control);
  ASSERT_TRUE(Frame(*control));
  EXPECT_GT(SampleOpaquePixels(*Frame(*control)), 100);
  // A change from 40 to 0 on a loaded sample, which makes it redraw.
  control->Scatter(0);
  EXPECT_EQ(info.BrushMode(), static_cast<std::int32_t>(Inkora::BrushesModes::Object)) << "a redraw draws objects";
}

// Loading is the moment when the engine is built, and it needs a board size. A load without one
// leaves the control empty but usable: setting the board and changing a value present nothing, and
// the next load builds the engine.
TEST_F(BrushSampleTest, ABoardlessLoadBuildsNothingUntilTheNextLoad) {
  beforeTheBoard->Restore();
  ASSERT_FALSE(CanvasValues::SwapChainActualSize());
  auto control = Sample("brush_hard_round.png", 20);
  Load(control);
  EXPECT_FALSE(control->Engine());
  EXPECT_EQ(control->FrameSurface()->PresentCount(), 0u);
  Unload(control);

  CanvasValues::SwapChainActualSize(CanvasSize(800, 600));
  control->BrushSize(21);
  EXPECT_EQ(control->FrameSurface()->PresentCount(), 0u) << "the board alone builds nothing";
  Load(control);
  ASSERT_TRUE(control->Engine());
  EXPECT_GT(SampleOpaquePixels(*Frame(*control)), 100);
}

TEST_F(BrushSampleTest, AnUnloadedSampleReleasesItsEngineAndDrawsAgainWhenLoadedAgain) {
  auto control = Sample("brush_hard_round.png", 20);
  Load(control);
  // Held here so that the engine can still be asked for its layers after the control has let go of
  // it.
  const auto engine = control->Engine();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->GetLayerIndex(control->SampleLayer()), 0);
  Unload(control);
  EXPECT_TRUE(control->IsDisposed());
  EXPECT_FALSE(control->Engine());
  EXPECT_EQ(engine->GetLayersCount(), 0);
  // Either no texture at all or one that is no longer loaded will do.
  EXPECT_FALSE(control->SampleLayer()->GetTexture() && control->SampleLayer()->GetTexture()->IsLoaded());
  // Remembered because the surface keeps its count across the unload: it must stand still while
  // unloaded and grow after the second load, which tells a new frame from the old one.
  const auto presents = control->FrameSurface()->PresentCount();
  control->BrushSize(40);
  EXPECT_EQ(control->FrameSurface()->PresentCount(), presents) << "no drawing after unload";

  Load(control);
  EXPECT_FALSE(control->IsDisposed());
  ASSERT_TRUE(control->Engine());
  EXPECT_GT(control->FrameSurface()->PresentCount(), presents);
  EXPECT_GT(SampleOpaquePixels(*Frame(*control)), 100) << "the sample is drawn again";
}

// A new pen loads in the background, so a draw made before it is ready still uses the old one. The
// frame of each pen alone, taken at size 41, is the yardstick, and the later frames are therefore
// taken at 41 too.
TEST_F(BrushSampleTest, APenChangedMidDrawWaitsForTheNextDraw) {
  // What each pen alone draws.
  std::vector<std::uint8_t> round, square;
  const std::pair<const char*, std::vector<std::uint8_t>*> pens[] = {{"brush_hard_round.png", &round},
                                                                      {"brush_square.png", &square}};
  for (const auto& [pen, bytes] : pens) {
    auto alone = Sample(pen, 40);
    Load(alone);
    alone->BrushSize(41);
    *bytes = SampleFrameBytes(*Frame(*alone));
    Unload(alone);
  }
  // If both pens drew alike, the comparisons below could not tell which one was used.
  ASSERT_NE(round, square);

  auto control = Sample("brush_hard_round.png", 40);
  Load(control);
  control->SelectedPen(PackagedPen("brush_square.png"));
  // Draws at once, before the new pen's task is awaited.
  control->BrushSize(41);
  EXPECT_EQ(SampleFrameBytes(*Frame(*control)), round) << "the sample being drawn keeps the old pen";
  Await(control->PenLoading());
  EXPECT_EQ(control->PreviewImage()->ImageVFile()->FilePath(), PackagedPen("brush_square.png")->FilePath());
  // The size is already 41, so it has to change away and back to cause another draw.
  control->BrushSize(40);
  control->BrushSize(41);
  EXPECT_EQ(SampleFrameBytes(*Frame(*control)), square) << "the next one uses the new pen";
}

TEST_F(BrushSampleTest, APenThatLoadsAfterUnloadOrFailsDrawsNothingAndIsLogged) {
  // The pool's workers held, so that the pen's decode waits until the sample has gone.
  std::optional<PoolHeld> held(std::in_place);
  auto late = Sample("brush_hard_round.png", 20);
  // Load is not used here, because it awaits the pen, and that cannot finish while the workers are
  // held.
  host->Children().Append(late);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(late->IsLoaded());
  // The task is kept so that it can still be awaited after the sample has been unloaded.
  const auto loading = late->PenLoading();
  EXPECT_FALSE(loading.IsCompleted());
  Unload(late);
  ASSERT_TRUE(late->IsDisposed());
  held.reset();
  Await(loading);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(late->PreviewImage());
  EXPECT_FALSE(late->Engine());
  EXPECT_EQ(Crashes(), 1u);

  // A missing file fails the load itself while the sample stays on screen, so the engine still
  // presents its layer, with nothing on it. The crash count runs on from the late pen above, hence
  // 2.
  auto missing = BrushesSettingSuggested::Create();
  missing->SelectedPen(std::make_shared<Lumiva::IO::VFile>("/nonexistent/pen.png"));
  missing->BrushSize(20);
  Load(missing);
  EXPECT_FALSE(missing->PreviewImage());
  EXPECT_EQ(SampleOpaquePixels(*Frame(*missing)), 0) << "only the empty layer is shown";
  EXPECT_EQ(Crashes(), 2u);
  // A later change of size must not draw either, as there is still no pen.
  missing->BrushSize(30);
  EXPECT_EQ(SampleOpaquePixels(*Frame(*missing)), 0);
}

}  // namespace
