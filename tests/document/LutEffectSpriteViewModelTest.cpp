/*
 * Tests the sprite that filters a photo through a lookup-table picture and can carry a texture
 * overlay on a layer of its own. A resource names the photo and the table; applying it queues a
 * brush on the sprite's layer, and the filtered picture exists only after the next Draw. Overlays
 * come from a local test server through the shop's downloader, or from the package. Gates hold
 * single answers back, so that overtaken and late loads happen in a fixed order. Global slots, the
 * window and the culture are saved or reset around each test.
 */
#include "editor/document/LutEffectSpriteViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/core/ImageProcessingComponent.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/storage/OpenFileRegistry.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "start/ResourceDownloader.h"
#include "strings/AppResources.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tools/effect-tables/EffectTables.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LocalizeRes::Resources::AppResources;
using Platform::Graphics::Testing::Near;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A catalogue entry as the effect-texture list hands it over.
class StandInTexture : public IEffectTexture {
 public:
  // Takes title and items as given, so a test can hand over an entry without items or with a blend
  // name that does not exist.
  StandInTexture(std::optional<std::string> title, std::vector<Item> items)
      : title_(std::move(title)), items_(std::move(items)) {}
  std::optional<std::string> TitleKey() const override { return title_; }
  std::vector<Item> TextureItems() const override { return items_; }

 private:
  std::optional<std::string> title_;
  std::vector<Item> items_;
};

// Writes tables and pictures as files, builds filter resources from them and compares the drawn
// layer with the photo pixel by pixel.
class LutEffectTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Saved before a test can start the application model or set the shop, so that Restore brings
    // back the state from before.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    LutEffectSpriteViewModel::RegisterKind();
    ImageSpriteViewModel::RegisterKind();
    photo = WritePicture("Photos/lut.png", Lumiva::Testing::Gradient(64, 48));
    // The same gradient as in the file, kept in memory as the reference for Shows.
    source = Lumiva::Testing::Gradient(64, 48);
  }
  void TearDown() override {
    AppResources::Culture(std::string());
    // Both gates open even when a test stopped early; otherwise a handler would go on waiting and
    // the server could not stop.
    slow.Open();
    lateGate.Open();
    saved.Restore();
    // Released after the global slots are back and before the base fixture goes.
    window.reset();
    SpriteTest::TearDown();
  }

  // The texture overlay fetches through the shop's read-through cache from a server here, under
  // the root presenter's loading indicator.
  void ServeTextures() {
    // The window must exist before the application model launches its frame.
    window = Platform::UI::Window::Create({400, 300});
    AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
    AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
    // Lets the work queued by the launch finish before a test counts indicators or overlays.
    dispatcher->RunUntilIdle();
    LumivaPro::Network::IGeneralDownloader::Shop(std::make_shared<Lumiva::AppManager::ResourceDownloader>());
    Serve("/paper.png", Lumiva::Testing::Filled(16, 16, {0, 255, 0, 255}));
    Serve("/stone.png", Lumiva::Testing::Filled(16, 16, {255, 0, 0, 255}));
    Serve("/slow.png", Lumiva::Testing::Filled(16, 16, {0, 0, 255, 255}), &slow);
    Serve("/late.png", Lumiva::Testing::Filled(16, 16, {0, 0, 255, 255}), &lateGate);
  }
  // A picture held back until `gate` opens, when there is one.
  void Serve(const std::string& path, const Platform::Imaging::PixelBuffer& picture,
             Lumiva::Testing::Gate* gate = nullptr) {
    const auto bytes = Lumiva::Testing::Encoded(picture, Platform::Imaging::ImageFormat::Png);
    // The handler owns a copy of the bytes but only a pointer to the gate, so the gate has to
    // outlive the server.
    server.Handle("GET", path,
                  [body = std::string(bytes.begin(), bytes.end()), gate](const auto&, httplib::Response& response) {
                    // Blocks the server's thread, not the test's, until the test opens the gate.
                    if (gate) gate->Wait();
                    response.set_content(body, "image/png");
                  });
  }
  // A relative server path becomes a full web address here, which sends the sprite to the
  // downloader.
  std::shared_ptr<IEffectTexture> Entry(const std::string& title, const std::string& path, const std::string& blending) {
    return std::make_shared<StandInTexture>(title, std::vector<IEffectTexture::Item>{{server.BaseUrl() + path, blending}});
  }

  std::shared_ptr<Lumiva::IO::VFile> TableFile(const std::string& name) {
    // Tables are made from their functions on demand, under "Effects/" in the local folder. An
    // unknown name fails the test and gives null.
    for (const auto& table : LumivaTools::Tables()) {
      if (table.name != name) continue;
      const std::string path = "Effects/" + name + ".png";
      Lumiva::Testing::WriteBytes(folders.Local() / path, LumivaTools::EncodeTable(LumivaTools::MakeTable(table.function)));
      return std::make_shared<Lumiva::IO::VFile>(path);
    }
    ADD_FAILURE() << "no table " << name;
    return nullptr;
  }
  std::shared_ptr<ResourceContext> Filter(std::vector<std::shared_ptr<Lumiva::IO::VFile>> resources,
                                          std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Lut;
    resource->LayerItemTitle = "layer_effect";
    // The order of the files matters: the sprite takes the photo from the front of the list and
    // the table from the back.
    resource->Resources = std::make_shared<std::vector<std::shared_ptr<Lumiva::IO::VFile>>>(std::move(resources));
    // With no values the resource gets no bag, so the sprite takes its size from the photo.
    if (!values.empty()) {
      resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
      for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    }
    return resource;
  }
  std::shared_ptr<ResourceContext> Filter(const std::string& table) { return Filter({photo, TableFile(table)}); }
  std::shared_ptr<LutEffectSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    // Waits for the set-up only; the filter has not drawn when this returns.
    return std::dynamic_pointer_cast<LutEffectSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  std::shared_ptr<ImageSpriteViewModel> Picture(const std::string& name, ResourceItemType type) {
    // An ordinary picture sprite, used as a neighbour in the layer order.
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = type;
    resource->ItemVFile = WritePicture("Photos/" + name + ".png", Lumiva::Testing::Gradient(20, 20));
    return std::dynamic_pointer_cast<ImageSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }

  // Every pixel of the layer's picture within `tolerance` of what `expected` makes of the photo's.
  ::testing::AssertionResult Shows(const LutEffectSpriteViewModel& sprite,
                                   const std::function<Bgra(Bgra)>& expected, int tolerance = 1) {
    // Reads the layer's texture, so it shows the new filter only after a Draw.
    const auto& picture = *sprite.DxLayer()->GetTexture()->GetBitmap();
    // The bounds are the photo's 64 × 48. The default tolerance of 1 leaves room for rounding in
    // the table lookup.
    for (std::uint32_t y = 0; y < 48; ++y)
      for (std::uint32_t x = 0; x < 64; ++x) {
        const Bgra want = expected(PixelOf(source, x, y));
        if (!Near(PixelAt(picture, x, y), want, tolerance))
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << PixelAt(picture, x, y)
                                               << " is not " << want;
      }
    return ::testing::AssertionSuccess();
  }
  static Bgra Same(Bgra p) { return p; }
  // Bgra lists blue first, so putting red in that place exchanges the two.
  static Bgra Swapped(Bgra p) { return {p.r, p.g, p.b, p.a}; }

  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<Platform::UI::Window> window;
  // Opened before the server stops, which waits for its handlers.
  Lumiva::Testing::Gate slow, lateGate;
  // Declared after the gates and so destroyed before them, while its handlers may still use them.
  Lumiva::Testing::HttpTestServer server;
  std::shared_ptr<Lumiva::IO::VFile> photo;
  Platform::Imaging::PixelBuffer source;
};

// Gives back the PNG it is handed, so that a table of any size reaches the sprite's own check.
struct PassThroughComponent {
  // Replaces the process-wide PNG step for the lifetime of this object.
  PassThroughComponent() {
    Inkora::ImageProcessingComponent::InstallMakePng(
        [](std::span<const std::uint8_t> bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); });
  }
  // An empty function takes the replacement out again, also when an expectation in the scope
  // fails.
  ~PassThroughComponent() { Inkora::ImageProcessingComponent::InstallMakePng({}); }
};

}  // namespace

TEST_F(LutEffectTest, AnIdentityTableKeepsThePhotoAndASwapTableSwaps) {
  auto identity = Create(Filter("identity"));
  // The brush is only queued so far, so there is no filtered picture to copy.
  EXPECT_THROW(Await(identity->GetDrawableImage()), Platform::Runtime::InvalidOperationException) << "not drawn yet";
  service->Draw();
  EXPECT_TRUE(Shows(*identity, Same));
  // Removes the first sprite before the second one is made on the same engine.
  identity->Dispose();

  auto swap = Create(Filter("swap-red-blue"));
  service->Draw();
  EXPECT_TRUE(Shows(*swap, Swapped));
  const auto copy = Await(swap->GetDrawableImage());
  // The copy has the same bytes as the layer's picture but is an object of its own.
  EXPECT_TRUE(Platform::Graphics::Testing::SameBytes(*copy->GetBitmap(), *swap->DxLayer()->GetTexture()->GetBitmap()));
  EXPECT_NE(copy, swap->LutBrushInfo()->EffectImage()) << "a copy the erasers may change";
  EXPECT_EQ(swap->LayerItemModel()->LayerTitleKey(), "layer_effect");
  // The sprite writes the photo, the first file of the list, back into its resource.
  EXPECT_EQ(swap->ResourceContext()->ItemVFile, photo);
}

TEST_F(LutEffectTest, TheResourcesNameThePhotoFirstAndTheEffectLast) {
  // One table file, filtered through itself: the identity leaves it as it is.
  auto table = TableFile("identity");
  auto single = Create(Filter({table}));
  service->Draw();
  // The layer shows the table itself, 4096 rows high, where the photo would give 48.
  EXPECT_EQ(single->DxLayer()->GetTexture()->PixelHeight(), 4096);
  single->Dispose();

  const auto layers = service->GetDXLayersCount();
  try {
    Create(Filter(std::vector<std::shared_ptr<Lumiva::IO::VFile>>{}));
    ADD_FAILURE() << "an empty list made a sprite";
  } catch (const Platform::Runtime::ArgumentException& error) {
    // The error has to name the list that was empty, and no layer may remain.
    EXPECT_NE(std::string(error.what()).find("Resources"), std::string::npos) << error.what();
  }
  EXPECT_EQ(service->GetDXLayersCount(), layers);
}

TEST_F(LutEffectTest, AFileThatIsNoUsableTableFailsAndKeepsThePreviousFilter) {
  auto sprite = Create(Filter("swap-red-blue"));
  service->Draw();
  // Kept to show that a failed filter leaves the very same record in place, not an equal new one.
  const auto record = sprite->LutBrushInfo();

  // One row short of the 4096 that a table has.
  Platform::Imaging::PixelBuffer shortTable(64, 4095);
  Lumiva::Testing::WriteBytes(folders.Local() / "Effects/short.png",
                              Lumiva::Testing::Encoded(shortTable, Platform::Imaging::ImageFormat::Png));
  // Larger than the component takes: refused before it is read.
  std::vector<std::uint8_t> large(17 * 1024 * 1024, 0);
  Lumiva::Testing::WriteBytes(folders.Local() / "Effects/large.png", large);
  // A wrong size and an oversized file end in the same FormatException, so a caller handles both
  // alike.
  for (const char* name : {"Effects/short.png", "Effects/large.png"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Await(sprite->ApplySettingsOnSprite(Filter({photo, std::make_shared<Lumiva::IO::VFile>(name)}))),
                 Platform::Runtime::FormatException);
    EXPECT_EQ(sprite->LutBrushInfo(), record);
    // Nothing was queued, so the Draw below leaves the red and blue swap of the first filter.
    EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
    EXPECT_FALSE(Platform::Storage::OpenFileRegistry::IsHeld(folders.Local() / name)) << "closed on the failing path";
    service->Draw();
    EXPECT_TRUE(Shows(*sprite, Swapped));
  }
  {
    // With the component's own check out of the way, the short table reaches the sprite.
    PassThroughComponent component;
    EXPECT_THROW(
        Await(sprite->ApplySettingsOnSprite(Filter({photo, std::make_shared<Lumiva::IO::VFile>("Effects/short.png")}))),
        Platform::Runtime::FormatException)
        << "the sprite checks the table's size itself";
  }
  EXPECT_EQ(sprite->LutBrushInfo(), record);
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Effects/missing.png"));
  // A missing file also fails, but the type of the error is left open here.
  EXPECT_ANY_THROW(
      Await(sprite->ApplySettingsOnSprite(Filter({photo, std::make_shared<Lumiva::IO::VFile>("Effects/missing.png")}))));
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Effects/missing.png")) << "reading never creates the file";
}

TEST_F(LutEffectTest, ASecondFilterShowsAloneAndTheFirstRecordIsReleasedOnceDrawn) {
  auto sprite = Create(Filter("swap-red-blue"));
  service->Draw();
  const auto first = sprite->LutBrushInfo();
  ASSERT_TRUE(first->EffectImage());

  Await(sprite->ApplySettingsOnSprite(Filter("identity")));
  // Each applied filter gets a new record; the old one is still needed, since the layer shows its
  // result.
  EXPECT_NE(sprite->LutBrushInfo(), first);
  EXPECT_TRUE(first->EffectImage()) << "kept until the new filter has drawn";
  service->Draw();
  EXPECT_TRUE(Shows(*sprite, Same));
  // Once the new filter has drawn, the old record lets go of both its images.
  EXPECT_EQ(first->EffectImage(), nullptr);
  EXPECT_EQ(first->SourceImage(), nullptr);
  EXPECT_TRUE(sprite->LutBrushInfo()->SourceImage()->IsLoaded()) << "the photo is shared, not unloaded";

  // Two before one draw: both draw, the last shows, both earlier records go.
  Await(sprite->ApplySettingsOnSprite(Filter("invert")));
  const auto second = sprite->LutBrushInfo();
  Await(sprite->ApplySettingsOnSprite(Filter("swap-red-blue")));
  // Each filter was awaited without a Draw in between, so both brushes wait in the queue and run
  // in order.
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 2U);
  service->Draw();
  EXPECT_TRUE(Shows(*sprite, Swapped));
  // The middle record is released although its result was never on view by itself.
  EXPECT_EQ(second->SourceImage(), nullptr);
  EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
}

TEST_F(LutEffectTest, OfTwoFiltersChosenInARowTheLaterWins) {
  auto sprite = Create(Filter("identity"));
  // Unlike two awaited filters, these are both under way at once, and the overtaken one must not
  // queue its brush.
  auto earlier = sprite->ApplySettingsOnSprite(Filter("invert"));
  auto later = sprite->ApplySettingsOnSprite(Filter("swap-red-blue"));
  Await(earlier);
  Await(later);
  // The set-up's identity brush has not drawn yet. Together with the swap that makes 2; the
  // dropped inversion would make 3.
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 2U) << "the set-up's and the later one";
  service->Draw();
  EXPECT_TRUE(Shows(*sprite, Swapped));
}

TEST_F(LutEffectTest, InitialValuesSizeAndPlaceTheSprite) {
  // Translation names the sprite's middle on this board: 400, 300 is half of 800 × 600, so the
  // offsets from the centre are 0.
  CanvasValues::SwapChainActualSize(CanvasSize(800, 600));
  auto sprite = Create(Filter({photo, TableFile("identity")},
                              {{ResourceSettings::Width, 300.0F},
                               {ResourceSettings::Height, 200.0F},
                               {ResourceSettings::Translation, std::string("400 300")},
                               {ResourceSettings::Opacity, 50.0F},
                               {ResourceSettings::BlendingMode, std::string("Screen")}}));
  EXPECT_FLOAT_EQ(sprite->Width(), 300);
  EXPECT_FLOAT_EQ(sprite->Height(), 200);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 0);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 0);
  // Opacity is a percentage: 50 becomes 0.5.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.5F);
  EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::Screen);
  sprite->Dispose();

  auto plain = Create(Filter("identity"));
  EXPECT_FLOAT_EQ(plain->Width(), 64) << "the photo's size";
  // SetInitialSize fills in a size only where there is none yet, so the 10 × 10 is ignored.
  plain->SetInitialSize(10, 10);
  EXPECT_FLOAT_EQ(plain->Width(), 64) << "a sprite with a size keeps it";

  const auto layers = service->GetDXLayersCount();
  // A translation needs two real numbers; "nan" is refused like any other unusable text, and no
  // layer remains.
  for (const char* translation : {"400", "", "400 x", "400 nan"}) {
    SCOPED_TRACE(translation);
    EXPECT_ANY_THROW(Create(Filter({photo, TableFile("identity")},
                                   {{ResourceSettings::Translation, std::string(translation)}})));
    EXPECT_EQ(service->GetDXLayersCount(), layers);
  }
}

// By default a filter sprite covers the canvas and offers no handles; IsTransformSprite turns it
// into a movable one.
TEST_F(LutEffectTest, TheHandlesMoveOnlyForATransformSprite) {
  auto sprite = Create(Filter("identity"));
  EXPECT_FALSE(sprite->IsNotCanvas());
  EXPECT_EQ(sprite->ManipulationMode(), Platform::UI::ManipulationModes::None);
  std::vector<std::string> notices;
  sprite->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  sprite->Activate();
  sprite->Deactivate();
  // Activate and Deactivate raise nothing here, because neither changes a value.
  EXPECT_TRUE(notices.empty());

  sprite->IsTransformSprite(true);
  sprite->Activate();
  EXPECT_TRUE(sprite->CanExpandBtn());
  EXPECT_TRUE(sprite->CanRotationBtn());
  EXPECT_TRUE(sprite->CanSkewBtn());
  EXPECT_TRUE(sprite->IsNotCanvas());
  EXPECT_TRUE(sprite->MiddleManipulation());
  EXPECT_EQ(sprite->Mode(), Modes::ObjectMode);
  EXPECT_EQ(static_cast<std::uint32_t>(sprite->ManipulationMode()), 51U);
  sprite->Deactivate();
  EXPECT_EQ(sprite->ManipulationMode(), Platform::UI::ManipulationModes::None);
  EXPECT_FALSE(sprite->CanExpandBtn());
  EXPECT_FALSE(sprite->MiddleManipulation());
  EXPECT_EQ(sprite->Mode(), Modes::ObjectMode) << "the mode stays";
}

TEST_F(LutEffectTest, TheOverlaySitsDirectlyAboveItsSpriteWhereverItMoves) {
  ServeTextures();
  auto under = Picture("under", ResourceItemType::Photo);
  auto sprite = Create(Filter("identity"));
  // Turned and placed before the overlay exists, so the overlay has to take over the present
  // placement when it is made.
  sprite->Rotation(30);
  sprite->RenderSprite({70, 50});
  // Another kind of sprite above both.
  auto over = Picture("over", ResourceItemType::Sticker);
  Lumiva::Testing::LoadingIndicatorReader indicator;
  Await(sprite->SetEffectTexture(Entry("Paper", "/paper.png", "Multiply")));
  // The whole fetch shows the indicator once and has closed it again by its end.
  EXPECT_EQ(indicator.TimesShown(), 1);
  EXPECT_FALSE(indicator.IsShown());

  const auto overlay = sprite->EffectTextureLayer();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->BlendMode(), Inkora::BlendModes::Multiply);
  EXPECT_FLOAT_EQ(overlay->Alpha(), 1);
  EXPECT_FLOAT_EQ(overlay->Rotation(), 30);
  EXPECT_FLOAT_EQ(overlay->TranslationX(), sprite->DxLayer()->TranslationX());
  EXPECT_FLOAT_EQ(overlay->Width(), sprite->DxLayer()->Width());
  // With an overlay present the erasers work on it and not on the photo's layer.
  EXPECT_EQ(sprite->GetEraseableLayer(), overlay);
  // Index 0 is the lowest layer, and -1 means the layer is no longer in the engine.
  const auto index = [&](const std::shared_ptr<Inkora::Layer>& layer) { return service->GetLayerIndexOnEngine(layer); };
  EXPECT_EQ(index(under->DxLayer()), 0);
  EXPECT_EQ(index(sprite->DxLayer()), 1);
  EXPECT_EQ(index(overlay), 2);
  EXPECT_EQ(index(over->DxLayer()), 3);

  // Moves the pair as one: the sprite goes to 0, its overlay to 1, and the others close up behind.
  sprite->ReorderDxLayers(0);
  EXPECT_EQ(index(sprite->DxLayer()), 0);
  EXPECT_EQ(index(overlay), 1);
  EXPECT_EQ(index(under->DxLayer()), 2);
  EXPECT_EQ(index(over->DxLayer()), 3);

  // The overlay follows a later move and a later opacity change as well, not only the state it was
  // made with.
  sprite->RenderSprite({90, 40});
  EXPECT_FLOAT_EQ(overlay->TranslationX(), sprite->DxLayer()->TranslationX());
  sprite->Opacity(40);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.4F);
  EXPECT_FLOAT_EQ(overlay->Alpha(), 0.4F);

  // A second filter takes the overlay away.
  Await(sprite->ApplySettingsOnSprite(Filter("invert")));
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);
  // The test still holds the old overlay, so its removal can be checked by looking it up.
  EXPECT_EQ(index(overlay), -1);
  EXPECT_EQ(sprite->GetEraseableLayer(), sprite->DxLayer());
}

TEST_F(LutEffectTest, AnEntryIsCheckedBeforeTheOldOverlayGoes) {
  ServeTextures();
  auto sprite = Create(Filter("identity"));
  Await(sprite->SetEffectTexture(Entry("Paper", "/paper.png", "Screen")));
  const auto overlay = sprite->EffectTextureLayer();
  ASSERT_TRUE(overlay);

  // One entry has a misspelt blend name, the other has no items. Both are refused before any
  // fetch, so the overlay in place survives.
  const std::vector<std::shared_ptr<IEffectTexture>> bad = {
      Entry("Stone", "/stone.png", "Multiplyy"),
      std::make_shared<StandInTexture>("Stone", std::vector<IEffectTexture::Item>{}),
  };
  for (const auto& entry : bad) {
    EXPECT_THROW(Await(sprite->SetEffectTexture(entry)), Platform::Runtime::ArgumentException);
    EXPECT_EQ(sprite->EffectTextureLayer(), overlay);
  }
  // Through the property the failure is logged, not raised.
  sprite->Texture(bad.front());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(sprite->EffectTextureLayer(), overlay);

  // Blend names are read without regard to letter case, so the lower-case one is accepted.
  Await(sprite->SetEffectTexture(Entry("Stone", "/stone.png", "multiply")));
  ASSERT_TRUE(sprite->EffectTextureLayer());
  EXPECT_NE(sprite->EffectTextureLayer(), overlay);
  EXPECT_EQ(sprite->EffectTextureLayer()->BlendMode(), Inkora::BlendModes::Multiply);
  // Replacing removes the old layer from the engine, so overlays do not pile up.
  EXPECT_EQ(service->GetLayerIndexOnEngine(overlay), -1);
}

TEST_F(LutEffectTest, NoneTakesTheOverlayAwayInAnyLanguage) {
  ServeTextures();
  AppResources::Culture("de-DE");
  // Makes sure the translation is really in use. The entry is recognised by its key "gen_none",
  // not by the word shown to the user.
  ASSERT_EQ(LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_none"), "Keine");
  auto sprite = Create(Filter("identity"));
  Await(sprite->SetEffectTexture(Entry("Paper", "/paper.png", "Screen")));
  ASSERT_TRUE(sprite->EffectTextureLayer());
  const auto overlay = sprite->EffectTextureLayer();
  Lumiva::Testing::LoadingIndicatorReader indicator;
  // This entry has no items either, so its title must be recognised before the items are checked.
  Await(sprite->SetEffectTexture(std::make_shared<StandInTexture>("gen_none", std::vector<IEffectTexture::Item>{})));
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);
  EXPECT_EQ(service->GetLayerIndexOnEngine(overlay), -1);
  // Taking an overlay away loads nothing and must not flash the indicator.
  EXPECT_EQ(indicator.TimesShown(), 0);
}

TEST_F(LutEffectTest, APackagedTextureIsReadFromThePackageWithoutTheShop) {
  ServeTextures();
  // With no shop installed, an overlay can only come from the package.
  LumivaPro::Network::IGeneralDownloader::Shop(nullptr);
  auto sprite = Create(Filter("identity"));
  const std::vector<IEffectTexture::Item> paper{{"ms-appx:///Assets/Textures/texture_paper.png", "Multiply"}};
  Await(sprite->SetEffectTexture(std::make_shared<StandInTexture>("Paper", paper)));
  const auto overlay = sprite->EffectTextureLayer();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->BlendMode(), Inkora::BlendModes::Multiply);
  EXPECT_EQ(overlay->TexturePixelWidth(), 128);

  // An address that is neither the web's nor the package's is refused before anything is read.
  const std::vector<IEffectTexture::Item> elsewhere{{"/etc/passwd", "Multiply"}};
  // Completes without an error but leaves the sprite bare: the entry itself is well formed, so the
  // earlier overlay goes before the address is refused.
  Await(sprite->SetEffectTexture(std::make_shared<StandInTexture>("Elsewhere", elsewhere)));
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);
}

TEST_F(LutEffectTest, AFetchThatFailsLeavesNoOverlayAndTheLaterEntryWins) {
  ServeTextures();
  auto sprite = Create(Filter("identity"));
  Await(sprite->SetEffectTexture(Entry("Paper", "/paper.png", "Screen")));
  Lumiva::Testing::LoadingIndicatorReader indicator;
  // The server has no handler for this path, so the fetch fails. The failure is not raised, and
  // the old overlay is already gone.
  Await(sprite->SetEffectTexture(Entry("Gone", "/gone.png", "Screen")));
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);
  EXPECT_FALSE(indicator.IsShown());
  // The request for the indicator is closed on the failing path too; a leftover one would keep it
  // on screen.
  EXPECT_EQ(indicator.OpenRequests(), 0U);

  // The earlier picture arrives last.
  auto earlier = sprite->SetEffectTexture(Entry("Slow", "/slow.png", "Screen"));
  auto later = sprite->SetEffectTexture(Entry("Stone", "/stone.png", "Darken"));
  Await(later);
  slow.Open();
  Await(earlier);
  ASSERT_TRUE(sprite->EffectTextureLayer());
  // Darken belongs to the later entry; the late picture must neither replace it nor add a second
  // companion layer.
  EXPECT_EQ(sprite->EffectTextureLayer()->BlendMode(), Inkora::BlendModes::Darken);
  EXPECT_EQ(sprite->CompanionLayers().size(), 1U);
  EXPECT_FALSE(indicator.IsShown());

  // Without the shop, no file: no overlay either.
  LumivaPro::Network::IGeneralDownloader::Shop(nullptr);
  // A web address without a downloader gives no file, and this too ends without an error.
  Await(sprite->SetEffectTexture(Entry("Paper", "/paper.png", "Screen")));
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);

  // A fetch that ends after the sprite has gone adds nothing.
  LumivaPro::Network::IGeneralDownloader::Shop(std::make_shared<Lumiva::AppManager::ResourceDownloader>());
  auto late = sprite->SetEffectTexture(Entry("Late", "/late.png", "Screen"));
  // The fetch is still held at its gate, so its continuation runs on a sprite that has been
  // disposed.
  sprite->Dispose();
  lateGate.Open();
  Await(late);
  EXPECT_EQ(sprite->EffectTextureLayer(), nullptr);
  // Neither the sprite's own layer nor a late overlay is left in the engine.
  EXPECT_EQ(service->GetDXLayersCount(), 0);
}
