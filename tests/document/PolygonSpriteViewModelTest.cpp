/*
 * Drives polygon sprites through the sprite factory and checks what they leave in their brush
 * record, their layer and their layer item. A test builds a resource with optional starting
 * settings, awaits the creation, changes properties and, where a picture or a notice matters, lets
 * the shared service draw. A changed property updates the record and queues the sprite's one
 * brush; drawing empties that queue, clears the record's update flag and refreshes the banner.
 * Until the view has loaded or a first setting has arrived, no brush waits and the density
 * parameter is still 0.
 */
#include "editor/document/PolygonSpriteViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/core/KernelNode.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/TempDirectory.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::Color;

namespace {

class PolygonSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Create goes through the factory, so the kind has to be registered before the first sprite is
    // asked for.
    PolygonSpriteViewModel::RegisterKind();
  }

  std::shared_ptr<ResourceContext> Photo(std::shared_ptr<Lumiva::IO::VFile> file,
                                         std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Polygon;
    resource->ItemVFile = std::move(file);
    if (!values.empty()) {
      // The settings bag stays null when no values are given, so the plain tests also cover a
      // resource without starting settings.
      resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
      for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    }
    return resource;
  }
  std::shared_ptr<ResourceContext> SmallPhoto(std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    return Photo(WritePicture("Photos/poly.png", Lumiva::Testing::Gradient(96, 64)), std::move(values));
  }
  std::shared_ptr<PolygonSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    // The cast gives null if the resource led the factory to any other kind of sprite.
    return std::dynamic_pointer_cast<PolygonSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  // Reads the record's first parameter, which the first test pins as the sole one. A parameter
  // placed in front of it would silently redirect this helper.
  static float Kernel(const PolygonSpriteViewModel& sprite) {
    return sprite.BrushInfo()->ParametersList().front()->valuenum();
  }
  static std::shared_ptr<Platform::UI::SolidColorBrush> BrushOf(Color color) {
    return std::make_shared<Platform::UI::SolidColorBrush>(color);
  }
};

}  // namespace

TEST_F(PolygonSpriteTest, TheSetUpPreparesTheRecordAndTheFirstDrawingWaitsForTheView) {
  auto sprite = Create(SmallPhoto());
  const auto& info = *sprite->BrushInfo();
  EXPECT_EQ(info.ParametersList().size(), 1U);
  EXPECT_EQ(info.ParametersList().front()->nodeName(), "vertexGenerator->density");
  EXPECT_FLOAT_EQ(Kernel(*sprite), 0) << "made before the default";
  EXPECT_EQ(sprite->KernelDensity(), 15);
  EXPECT_TRUE(info.LetUpdate());
  EXPECT_FLOAT_EQ(info.EffectAlpha(), 1);
  EXPECT_EQ(info.StrokeThickness(), 1);
  EXPECT_FALSE(info.IsCircleMode());
  EXPECT_EQ(info.FillColor(), Color::FromArgb(0xFFFFFFFFu));
  EXPECT_EQ(info.StrokeColor(), Color::FromArgb(0xFFFFFFFFu));
  EXPECT_EQ(sprite->StrokeColor()->Color(), Color::FromArgb(0xFFFFFFFFu));
  EXPECT_NE(info.SourceImage(), sprite->DxLayer()->GetTexture()) << "the graph reads its own copy";
  EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
  EXPECT_EQ(sprite->LayerItemModel()->BannerType(), LayerModelType::BannerWB);
  // The picture is 96 pixels wide, so a width of 120 shows that the banner is not the texture at
  // its own size.
  EXPECT_EQ(sprite->LayerItemModel()->BannerWb()->PixelWidth(), 120U) << "the photo's own icon";

  // Loading the view writes the density as 30 - 15 = 15, so at the default the property and the
  // parameter happen to agree.
  sprite->OnLoaded();
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U);
  EXPECT_FLOAT_EQ(Kernel(*sprite), 15);
}

TEST_F(PolygonSpriteTest, DensityBecomesThirtyLessIt) {
  // The parameter is 30 minus the density, with no lower limit: 40 gives -10. The fraction is lost
  // as well: 30 - 12.9 = 17.1 ends as 17, whereas cutting 12.9 to 12 first would give 18.
  const std::vector<std::pair<float, float>> cases = {{10, 20}, {0, 30}, {40, -10}, {12.9F, 17}};
  for (auto [density, kernel] : cases) {
    auto sprite = Create(SmallPhoto({{ResourceSettings::Density, density}}));
    EXPECT_FLOAT_EQ(Kernel(*sprite), kernel) << density;
    // A density on its own marks the record for an update but does not mark its fill as changed.
    EXPECT_FALSE(sprite->BrushInfo()->FillChanged());
    EXPECT_TRUE(sprite->BrushInfo()->LetUpdate());
    sprite->Dispose();
  }
}

TEST_F(PolygonSpriteTest, OpacitiesAreClampedPercentagesOfTheColoursOwnChannels) {
  auto sprite = Create(SmallPhoto());
  auto& info = *sprite->BrushInfo();
  // Alpha 200 is taken as given. The opacities below then replace it instead of scaling it: 50
  // gives 127, not half of 200.
  sprite->SetColor(BrushOf(Color::FromArgb(200, 10, 20, 30)));
  EXPECT_EQ(info.FillColor(), Color::FromArgb(200, 10, 20, 30)) << "the brush's own alpha";
  struct Case {
    float percent;
    std::uint8_t alpha;
  };
  // 255 × 50 / 100 = 127.5 is cut to 127, while 120 and -5 give the same as 100 and 0. The fill
  // opacity also reaches EffectAlpha as a fraction, 0.5 for 50.
  for (auto c : {Case{50, 127}, Case{100, 255}, Case{120, 255}, Case{0, 0}, Case{-5, 0}}) {
    sprite->FillOpacity(c.percent);
    EXPECT_EQ(info.FillColor(), Color::FromArgb(c.alpha, 10, 20, 30)) << c.percent;
    EXPECT_FLOAT_EQ(info.EffectAlpha(), std::clamp(c.percent, 0.0F, 100.0F) / 100) << c.percent;
    sprite->StrokeOpacity(c.percent);
    EXPECT_EQ(info.StrokeColor(), Color::FromArgb(c.alpha, 255, 255, 255)) << c.percent;
  }
  // The later call wins: a new stroke brush brings its own alpha, so 90 is not halved to 45 by the
  // opacity set before it.
  sprite->StrokeOpacity(50);
  sprite->StrokeColor(BrushOf(Color::FromArgb(90, 1, 2, 3)));
  EXPECT_EQ(info.StrokeColor(), Color::FromArgb(90, 1, 2, 3));
  sprite->Thickness(2.7F);
  EXPECT_EQ(info.StrokeThickness(), 2);
}

TEST_F(PolygonSpriteTest, InitialKeysGoThroughTheirProperties) {
  auto sprite = Create(SmallPhoto({{ResourceSettings::Opacity, 60.0F},
                                   {ResourceSettings::FillOpacity, 50.0F},
                                   {ResourceSettings::StrokeOpacity, 20.0F},
                                   {ResourceSettings::Thickness, 3.0F}}));
  // Opacity acts on the whole layer, 60 giving 0.6, while the other three values go to the record,
  // such as 255 × 20 / 100 = 51 for the stroke.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.6F);
  EXPECT_EQ(sprite->BrushInfo()->FillColor().A, 127);
  EXPECT_FLOAT_EQ(sprite->BrushInfo()->EffectAlpha(), 0.5F);
  EXPECT_EQ(sprite->BrushInfo()->StrokeColor().A, 51);
  EXPECT_EQ(sprite->BrushInfo()->StrokeThickness(), 3);
  EXPECT_FLOAT_EQ(Kernel(*sprite), 15) << "the first change wrote the density";
  // Four starting values still leave a single brush, and it is queued without a call of OnLoaded.
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U);
}

TEST_F(PolygonSpriteTest, ChangesBeforeADrawShareOneBrushThatDrawsTheLastValues) {
  auto sprite = Create(SmallPhoto());
  sprite->OnLoaded();
  std::vector<std::string> notices;
  // Subscribing after OnLoaded limits the count to notices from the changes and the draw below.
  sprite->LayerItemModel()->PropertyChanged().add(
      [&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  sprite->Density(10);
  sprite->FillOpacity(80);
  sprite->Density(5);
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U);
  // The later density counts: 30 - 5 = 25, not the 20 that Density(10) had set.
  EXPECT_FLOAT_EQ(Kernel(*sprite), 25);
  service->Draw();
  EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
  EXPECT_FALSE(sprite->BrushInfo()->LetUpdate());
  // Three changes end in one notice, because the banner follows the draw and not the setters.
  EXPECT_EQ(notices, std::vector<std::string>{"BannerWb"});
  sprite->Thickness(2);
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1U) << "the same brush, queued again";
}

TEST_F(PolygonSpriteTest, DrawsItsGoldenPictureAtTheDefaultDensity) {
  auto sprite = Create(SmallPhoto());
  // This has to come before the draw; a sprite without starting settings has no brush waiting
  // until then.
  sprite->OnLoaded();
  service->Draw();
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*sprite->DxLayer()->GetTexture()->GetBitmap(),
                                                         "polygon_density_15", 1));
}

TEST_F(PolygonSpriteTest, APhotoAboveFourMegapixelsIsHalved) {
  struct Case {
    std::uint32_t width, height;
    bool reduced;
  };
  // 2048 × 2048 = 4,194,304 pixels is still kept whole; one more column makes 4,196,352 and
  // crosses the limit.
  for (auto c : {Case{2048, 2048, false}, Case{2049, 2048, true}}) {
    SCOPED_TRACE(std::to_string(c.width));
    // The width in the name keeps the two cases from sharing one file.
    const std::string name = "Photos/large_" + std::to_string(c.width) + ".png";
    Lumiva::Testing::WriteBytes(folders.Local() / name,
                                Lumiva::Testing::EncodedGradient(c.width, c.height, Platform::Imaging::ImageFormat::Png));
    auto sprite = Create(Photo(std::make_shared<Lumiva::IO::VFile>(name)));
    const float shown = sprite->DxLayer()->GetTexture()->PixelWidth();
    if (c.reduced) EXPECT_LT(shown, 2049);
    else EXPECT_EQ(shown, 2048);
    EXPECT_EQ(sprite->BrushInfo()->SourceImage()->PixelWidth(), shown) << "the graph reads what the layer shows";
    EXPECT_FLOAT_EQ(sprite->Width(), c.width) << "the sprite keeps the photo's size";
    sprite->Dispose();
  }
}

TEST_F(PolygonSpriteTest, WithoutItsGraphTheSetUpFailsAndLeavesNoLayer) {
  // An empty folder becomes the package folder, so the graph cannot be found there. It has to
  // exist until Create has failed.
  Lumiva::Testing::TempDirectory emptyPackage;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", emptyPackage.Path().string());
  // Counted before the creation, so a layer left behind by the failed set-up would show as one
  // more.
  const auto layers = service->GetDXLayersCount();
  try {
    Create(SmallPhoto());
    ADD_FAILURE() << "the set-up went through";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("GraphPolygon.json"), std::string::npos) << error.what();
  }
  EXPECT_EQ(service->GetDXLayersCount(), layers);
}
