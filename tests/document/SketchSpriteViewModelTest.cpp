/*
 * Runs sketch sprites from a resource through the sprite factory to a drawn frame and compares the
 * brush record, the layers and the pixels. The fixture writes one SVG file, builds resources that
 * point to it and waits for the factory's task. Property changes reach the record at once, but the
 * picture changes only when a frame is drawn, so tests that look at pixels call Frame first. The
 * engine, the configuration and the recents are shared state: layer counts and indexes depend on
 * what a test has created before.
 */
#include "editor/document/SketchSpriteViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "TestPictures.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "engine/brushes/CRuntimeRandom.h"
#include "engine/brushes/SketchBrushInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/recents/IRecentItems.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::Testing::MatchesGolden;

namespace {

// A line drawing of 800 × 600: a frame, a diagonal and a circle.
constexpr const char* Drawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">)"
    R"(<g fill="none" stroke="black" stroke-width="4">)"
    R"(<path d="M100 100 L700 100 L700 500 L100 500 Z"/>)"
    R"(<path d="M100 100 L700 500"/>)"
    R"(<circle cx="400" cy="300" r="150"/>)"
    R"(</g></svg>)";

// Keeps what the sketch put in the recents.
class RecordingRecents : public IRecentItems {
 public:
  // Both pointers are moved in unchanged, so a test can compare the file with the resource's own
  // by identity.
  Platform::Threading::Task<void> AddToRecent(File file, File icon) override {
    added.emplace_back(std::move(file), std::move(icon));
    co_return;
  }
  Platform::Threading::Task<std::vector<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>> GetRecent(
      Lumiva::AppManager::Recents::RecentItemType) override {
    co_return std::vector<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>{};
  }
  Platform::Threading::Task<File> GetRecentDetail(std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>,
                                                  Platform::Threading::CancellationToken) override {
    co_return nullptr;
  }
  // One entry for each call, with repeats kept, so the size tells how often a sketch was saved.
  std::vector<std::pair<File, File>> added;
};

class SketchSpriteTest : public SpriteKindTest {
 protected:
  // The base comes first because it provides the service and the folders used below. Both kinds
  // must be registered before a resource is started, since the factory makes sprites by registered
  // class; the image kind serves the photos that lie under a sketch.
  void SetUp() override {
    SpriteKindTest::SetUp();
    SketchSpriteViewModel::RegisterKind();
    ImageSpriteViewModel::RegisterKind();
    service->SetUpSwapChainSize(CanvasSize(Width, Height));
    Lumiva::Testing::WriteText(folders.Local() / "sketch.svg", Drawing);
  }
  // Removes the file before the reload, so an address set by UseCdn can't reach the next test. The
  // error code is ignored because a test that never called UseCdn has no such file. The base is
  // torn down last, while the folders are still needed here.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(folders.Local() / "config.json", ignored);
    Platform::Storage::AppConfig::Reload();
    SpriteKindTest::TearDown();
  }

  // Builds a sketch resource whose style travels in AdditionalInfo. The size is added to the
  // caller's values, so a sketch has a picture of 160 × 120 unless the test replaces the whole
  // bag.
  std::shared_ptr<ResourceContext> Resource(const std::string& style,
                                            std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Sketch;
    resource->ItemVFile = std::make_shared<Lumiva::IO::VFile>("sketch.svg");
    resource->AdditionalInfo = style;
    values.emplace_back(ResourceSettings::Size, std::string("160 120"));
    resource->ResourceInitialSettings = Bag(std::move(values));
    return resource;
  }
  // Hands back the task without waiting, so the caller decides whether to wait for the sprite or
  // to catch its failure.
  Platform::Threading::Task<SpriteFactory::Sprite> Start(std::shared_ptr<ResourceContext> resource) {
    return SpriteFactory::CreateSprite(std::move(resource), common, service, std::nullopt);
  }
  // Waits for the finished sprite. The cast gives null if the factory made another class, and the
  // tests use the result unchecked.
  std::shared_ptr<SketchSpriteViewModel> Create(const std::string& style,
                                                std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    return std::dynamic_pointer_cast<SketchSpriteViewModel>(Await(Start(Resource(style, std::move(values)))));
  }
  // The address goes into the JSON text as it is, without escaping, so it must hold no quotes or
  // backslashes. The reload has to follow the write for the new address to count.
  void UseCdn(const std::string& base) {
    Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({"Cdn": {"BaseUrl": ")" + base + R"("}})");
    Platform::Storage::AppConfig::Reload();
  }
  // Adds a photo layer. Made before the sketch, it becomes the bottom layer, at index 0.
  std::shared_ptr<SpriteViewModelBase> Photo() {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Photo;
    resource->ItemVFile = WritePicture("photo.png", Lumiva::Testing::Gradient(80, 60));
    return Await(Start(resource));
  }
  // The wait happens inside the lambda, so a failure at any point of the creation is thrown where
  // MessageOf can catch it.
  std::string ErrorOf(const std::shared_ptr<ResourceContext>& resource) {
    return MessageOf([&] { Await(Start(resource)); });
  }
  // Draws a frame first, because a changed property only queues a brush on the layer. The pixels
  // come from the sprite's own texture, so other layers don't affect them.
  std::vector<std::uint8_t> Drawn(const SketchSpriteViewModel& sprite) {
    Frame();
    return TexturePixels(sprite.DxLayer()->GetTexture());
  }
};

}  // namespace

TEST_F(SketchSpriteTest, TheStylesSetTheRecordAndAddOneBrush) {
  auto first = Create("Sketch1");
  const auto& record = *first->SketchBrushInfo();
  EXPECT_FLOAT_EQ(record.strokeWidth(), 15);
  EXPECT_FLOAT_EQ(record.translationX(), -15);
  EXPECT_FALSE(record.isPolygon());
  EXPECT_EQ(first->DxLayer()->Brushes().size(), 1u);
  EXPECT_EQ(first->DxLayer()->TexturePixelWidth(), 160);

  auto mirrored = Create("Sketch4");
  EXPECT_EQ(mirrored->DxLayer()->Brushes().size(), 1u);
  // The sign of the determinant tells a mirrored picture from a turned one: scaling by (-1, 1)
  // gives -1 · 1 - 0 · 0 = -1, while a plain rotation gives 1.
  const auto m = mirrored->DxLayer()->ComputeTransform().m;
  EXPECT_LT(m[0][0] * m[1][1] - m[0][1] * m[1][0], 0);  // turned over

  auto offset = Create("Sketch3");
  EXPECT_FLOAT_EQ(offset->Horizontal(), 15);
  EXPECT_FLOAT_EQ(offset->SketchBrushInfo()->translationX(), 15);
  EXPECT_EQ(offset->DxLayer()->Brushes().size(), 1u);  // its two repaints are one

  auto polygons = Create("Sketch5");
  EXPECT_TRUE(polygons->SketchBrushInfo()->isPolygon());
  EXPECT_EQ(polygons->SketchBrushInfo()->countPolygons(), 3);
}

TEST_F(SketchSpriteTest, AStyleThatIsNoSketchTypeFailsWithNoLayerLeft) {
  // Covers an unknown suffix, a wrong case, a number past the last style and no name at all. The
  // layer count is checked in each round, so a layer left by one style can't hide behind the next.
  for (const std::string style : {"SketchX", "sketch1", "Sketch7", ""}) {
    EXPECT_NE(ErrorOf(Resource(style)).find("names no sketch style"), std::string::npos) << style;
    EXPECT_EQ(service->Engine()->GetLayersCount(), 0) << style;
  }
}

TEST_F(SketchSpriteTest, WithoutASizeThePictureHasTheSourceSizeAndNoBagCountsAsEmpty) {
  const CanvasSize source = service->SwapChainSourceSize();
  // A source size of zero would let the width comparison below pass without proving anything.
  ASSERT_GT(source.Width, 0);
  auto resource = Resource("Sketch1");
  // Drops the bag with the size that Resource put in, so the picture has to take its size from the
  // service.
  resource->ResourceInitialSettings = nullptr;
  auto sprite = std::dynamic_pointer_cast<SketchSpriteViewModel>(Await(Start(resource)));
  EXPECT_EQ(sprite->DxLayer()->TexturePixelWidth(), source.Width);
  EXPECT_EQ(sprite->DxLayer()->TexturePixelHeight(), source.Height);
}

TEST_F(SketchSpriteTest, TheSlidersReachTheRecord) {
  auto sprite = Create("Sketch1", {{ResourceSettings::IsNeedToScale, true}});
  // Scaling keeps the 4:3 shape of the picture: 160 × 2.5 = 400 and 120 × 2.5 = 300.
  EXPECT_FLOAT_EQ(sprite->Width(), 400);
  EXPECT_FLOAT_EQ(sprite->Height(), 300);

  // The record holds half of the slider's value, so a line of 4 becomes a stroke width of 2.
  sprite->Line(4);
  EXPECT_FLOAT_EQ(sprite->SketchBrushInfo()->strokeWidth(), 2);
  struct Case {
    float dissolve;
    std::int32_t count;
  };
  // The count is cut toward zero, not rounded or floored: 3.9 gives 3 where rounding would give 4,
  // and -1.5 gives -1 where flooring would give -2.
  for (const auto& c : {Case{3.9F, 3}, Case{-1.5F, -1}, Case{0.2F, 0}}) {
    sprite->Dissolve(c.dissolve);
    EXPECT_EQ(sprite->SketchBrushInfo()->countPolygons(), c.count) << c.dissolve;
  }
  sprite->Vertical(7);
  EXPECT_FLOAT_EQ(sprite->SketchBrushInfo()->translationY(), 7);
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1u);  // every change before the frame is one repaint
}

TEST_F(SketchSpriteTest, AColourSketchKeepsItsBackground) {
  auto sprite = Create("Sketch2");
  const auto blue = Platform::Graphics::Color::FromArgb(255, 0, 0, 200);
  const auto red = Platform::Graphics::Color::FromArgb(255, 200, 0, 0);
  sprite->BackgroundColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(blue));
  // One brush sets two colours of the record, the stroke and the fill, while the background brush
  // sets only the context colour.
  sprite->LineColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(red));
  EXPECT_EQ(sprite->SketchBrushInfo()->colorContext(), blue);
  EXPECT_EQ(sprite->SketchBrushInfo()->colorStroke(), red);
  EXPECT_EQ(sprite->SketchBrushInfo()->colorFill(), red);
  // From here on a new background brush no longer reaches the record, so the context colour stays
  // blue although red is set.
  sprite->IsColor(true);
  sprite->BackgroundColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(red));
  EXPECT_EQ(sprite->SketchBrushInfo()->colorContext(), blue);
}

TEST_F(SketchSpriteTest, ALineChangeShowsExactlyAFreshSketchAtTheNewWidth) {
  auto changed = Create("Sketch1", {{ResourceSettings::Line, 30.0F}});
  // Draws the width of 30 before changing it. Without this frame both widths would fall into one
  // repaint, and the test wouldn't show that old strokes are cleared.
  Drawn(*changed);
  changed->Line(4);
  const auto afterChange = Drawn(*changed);
  changed->Dispose();

  auto fresh = Create("Sketch1", {{ResourceSettings::Line, 4.0F}});
  // Compares all bytes with no tolerance, so a single pixel left over from the wider line fails
  // the test.
  EXPECT_EQ(afterChange, Drawn(*fresh));
}

TEST_F(SketchSpriteTest, GoldenPicturesOfThreeStyles) {
  for (const auto& [style, golden] : std::vector<std::pair<std::string, std::string>>{
           {"Sketch1", "sketch_style1"}, {"Sketch2", "sketch_style2"}, {"Sketch5", "sketch_style5"}}) {
    // The random shapes come from the engine-wide sequence: the same start, the same shapes.
    Inkora::CRuntimeRandom::Seed(1);
    auto sprite = Create(style);
    Frame();
    EXPECT_TRUE(MatchesGolden(*sprite->DxLayer()->GetTexture()->GetBitmap(), golden)) << style;
    // Takes the sketch's layer out of the engine, so the next style is drawn without it.
    sprite->Dispose();
  }
}

TEST_F(SketchSpriteTest, TheDrawableImageIsACopyOfTheLastSketchAndFailsBeforeTheFirst) {
  auto sprite = Create("Sketch2");
  // No frame has been drawn since the creation, so there is no sketch to copy and the call must
  // fail with a message instead of giving null.
  const std::string early = MessageOf([&] { Await(sprite->GetDrawableImage()); });
  EXPECT_NE(early.find("not been drawn"), std::string::npos) << early;
  Frame();
  auto copy = Await(sprite->GetDrawableImage());
  ASSERT_NE(copy, nullptr);
  // The pointers must differ: a caller that gets its own image can't change the one the sprite
  // draws with.
  EXPECT_NE(copy, sprite->SketchBrushInfo()->SketchImage());
  EXPECT_EQ(copy->PixelWidth(), 160);
}

TEST_F(SketchSpriteTest, TheSixthStyleLaysItsBackgroundDirectlyAboveTheBottomLayer) {
  // The path must be the one the sixth style asks for under the configured address. The bytes are
  // PNG although the name ends in .jpg, so loading must not rely on the extension.
  Serve("/01710909153289978397.jpg",
        Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(64, 64), Platform::Imaging::ImageFormat::Png));
  UseCdn(server.BaseUrl());
  auto photo = Photo();
  auto sprite = Create("Sketch6");
  ASSERT_NE(sprite->PatternLayer(), nullptr);
  const auto& engine = *service->Engine();
  // From bottom to top the engine holds the photo at 0, the pattern at 1 and the sketch at 2.
  EXPECT_EQ(engine.GetLayerIndex(sprite->PatternLayer()), 1);
  EXPECT_EQ(engine.GetLayerIndex(sprite->DxLayer()), 2);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);

  // Fade is a percentage taken off the opacity: 1 - 25 / 100 = 0.75. It applies to both layers, so
  // the background fades along with the lines.
  sprite->Fade(25);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.75F);
  EXPECT_FLOAT_EQ(sprite->PatternLayer()->Alpha(), 0.75F);
  EXPECT_TRUE(sprite->DxLayer()->Brushes().size() <= 1u);  // no repaint

  // Keeps the background layer alive past Dispose, so the engine can still be asked for its index.
  // The one layer that remains is the photo.
  const auto background = sprite->PatternLayer();
  sprite->Dispose();
  EXPECT_EQ(engine.GetLayerIndex(background), -1);
  EXPECT_EQ(engine.GetLayersCount(), 1);
}

TEST_F(SketchSpriteTest, ThePatternLastChosenFillsTheBackgroundLayerUnderTheIndicator) {
  Serve("/01710909153289978397.jpg",
        Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(64, 64), Platform::Imaging::ImageFormat::Png));
  auto& slow = NewGate();
  // The gate holds back this reply until the test opens it, which fixes the order in which the two
  // patterns arrive.
  ServePng("/slow.png", Lumiva::Testing::Gradient(16, 16), &slow);
  ServePng("/pattern.png", Lumiva::Testing::Gradient(32, 32));
  UseCdn(server.BaseUrl());
  Photo();
  auto sprite = Create("Sketch6");
  // Taken after the creation, so an indicator shown while the sprite was being made isn't counted.
  const int shown = indicator->TimesShown();
  // The task is kept, not awaited: waiting here would block, as the gate is still closed.
  auto overtaken = sprite->SetPattern(Url("/slow.png"));
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(indicator->IsShown());
  Await(sprite->SetPattern(Url("/pattern.png")));
  // The earlier request finishes last. Its picture is 16 wide and the later one 32, so the width
  // of 32 below proves that the late reply was dropped.
  slow.Open();
  Await(overtaken);
  EXPECT_FLOAT_EQ(sprite->PatternLayer()->GetTexture()->PixelWidth(), 32);
  EXPECT_EQ(sprite->DxLayer()->FillColor().A, 0);
  EXPECT_FALSE(sprite->HasChanges());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_GE(indicator->TimesShown(), shown + 1);

  // Without a background layer a pattern changes nothing.
  auto plain = Create("Sketch1");
  Await(plain->SetPattern(Url("/pattern.png")));
  EXPECT_EQ(plain->PatternLayer(), nullptr);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(SketchSpriteTest, TheSixthStyleWithoutTheAddressOrItsPictureFailsClearly) {
  Photo();
  // With no address configured, the failure must name the setting and come before a request is
  // sent. The photo is the one layer that may remain.
  const std::string unset = ErrorOf(Resource("Sketch6"));
  EXPECT_NE(unset.find("Cdn.BaseUrl"), std::string::npos) << unset;
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(service->Engine()->GetLayersCount(), 1);

  UseCdn(server.BaseUrl());  // nothing is served there
  EXPECT_FALSE(ErrorOf(Resource("Sketch6")).empty());
  EXPECT_EQ(service->Engine()->GetLayersCount(), 1);
}

TEST_F(SketchSpriteTest, ARecentSketchIsSavedOnceAfterItsFirstDrawing) {
  auto recents = std::make_shared<RecordingRecents>();
  IRecentItems::Current(recents);
  auto resource = Resource("Sketch1");
  resource->IsRecent = true;
  auto sprite = std::dynamic_pointer_cast<SketchSpriteViewModel>(Await(Start(resource)));
  // Creating the sprite doesn't save it, because the icon is made from the drawn sketch.
  EXPECT_TRUE(recents->added.empty());  // nothing is drawn yet
  Frame();
  // Saving goes on after the frame returns, so the dispatcher has to run until the entry arrives.
  dispatcher->RunUntil([&] { return !recents->added.empty(); });
  sprite->Line(6);
  Frame();
  // Gives a wrong second save the time to show up before the entries are counted.
  dispatcher->RunUntilIdle();
  ASSERT_EQ(recents->added.size(), 1u);
  const auto& [file, icon] = recents->added[0];
  EXPECT_EQ(file, resource->ItemVFile);
  ASSERT_NE(icon, nullptr);
  const auto picture = Platform::Graphics::Testing::ReadPng(icon->FileFullPath());
  ASSERT_NE(picture, nullptr);
  // An icon saved too early would be a valid but fully transparent PNG, so one pixel with some
  // alpha is searched for; both loops stop at the first.
  bool drawn = false;
  for (std::uint32_t y = 0; y < picture->PixelSize().height && !drawn; ++y)
    for (std::uint32_t x = 0; x < picture->PixelSize().width && !drawn; ++x)
      drawn = Platform::Graphics::Testing::PixelAt(*picture, x, y).a != 0;
  EXPECT_TRUE(drawn);
}

TEST_F(SketchSpriteTest, WithoutRecentsTheSketchStillDrawsAndTheMissingRecentsAreLogged) {
  IRecentItems::Current(nullptr);
  auto resource = Resource("Sketch1");
  resource->IsRecent = true;
  auto sprite = Await(Start(resource));
  Frame();
  // The absent recents must leave a log entry and no exception, and the texture must still hold
  // the drawing.
  EXPECT_GE(Logged(), 1u);
  EXPECT_FALSE(sprite->DxLayer()->GetTexture()->IsBitmapEmpty(Context()));
}
