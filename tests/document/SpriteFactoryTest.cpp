/*
 * Checks which class and tool the sprite factory chooses for a resource type, and what it does
 * with a sprite from construction to disposal. The fixture registers a test sprite under the kind
 * names, so the choice can be tested without the real classes. Select only constructs a sprite,
 * while CreateSprite and SetupSprite also run the setup hooks, which TestSprite records in Calls.
 * The registry is static, so each test fills it before and empties it after.
 */
#include "editor/document/SpriteFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::ManipulationModes;

namespace {

// The names must match those the factory looks up, letter for letter. A kind that the tests select
// but that is absent here would throw instead of giving a sprite.
const char* const KindClasses[] = {
    "CanvasSpriteViewModel",       "ImageSpriteViewModel",         "LutEffectSpriteViewModel",
    "TextSpriteViewModel",         "MagicSpriteViewModel",         "PolygonSpriteViewModel",
    "SketchSpriteViewModel",       "BrushSpriteViewModel",         "RunoutSpriteViewModel",
    "ExposureSpriteViewModel",     "PhotoAsCanvasSpriteViewModel", "WindowSpriteViewModel",
    "CollageFrameSpriteViewModel", "CanvasEffectSpriteViewModel",  "StyleTransferSpriteViewModel",
};

// Every kind class made by the test kind, for the test's duration.
class SpriteFactoryTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    for (const char* kind : KindClasses) {
      // The same class is made for each name, so a differing tool type in the tests can come only
      // from the factory's argument.
      SpriteFactory::Register(kind, [](ToolType tool, SpriteFactory::Services services, SpriteFactory::Drawing drawing) {
        return std::make_shared<TestSprite>(tool, std::move(services), std::move(drawing));
      });
    }
  }
  void TearDown() override {
    // The registry outlives the fixture; without this, later tests in the same program would get
    // test sprites in place of real ones.
    for (const char* kind : KindClasses) SpriteFactory::Unregister(kind);
    SpriteTest::TearDown();
  }
  // Constructs the sprite without running its setup, so it has no place in the engine yet. The
  // info matters for collages, where it names the tool model.
  SpriteFactory::Sprite Select(ResourceItemType type, std::optional<std::string> info = std::nullopt) {
    return SpriteFactory::SelectCreationSprite(type, common, service, info);
  }
};

}  // namespace

TEST_F(SpriteFactoryTest, EveryResourceKindHasItsClassAndToolType) {
  // An empty kind means that the type has no sprite class: the factory must then return null, and
  // the tool in that row isn't compared.
  struct Case {
    ResourceItemType type;
    std::optional<std::string> kind;
    ToolType tool;
  };
  const std::vector<Case> cases = {
      {ResourceItemType::Canvas, "CanvasSpriteViewModel", ToolType::Canvas},
      {ResourceItemType::Photo, "ImageSpriteViewModel", ToolType::AddPhoto},
      {ResourceItemType::Lut, "LutEffectSpriteViewModel", ToolType::Effect},
      {ResourceItemType::Text, "TextSpriteViewModel", ToolType::AddText},
      {ResourceItemType::Magic, "MagicSpriteViewModel", ToolType::Magic},
      {ResourceItemType::Mask, "ImageSpriteViewModel", ToolType::Mask},
      {ResourceItemType::Polygon, "PolygonSpriteViewModel", ToolType::Polygon},
      {ResourceItemType::Sketch, "SketchSpriteViewModel", ToolType::Sketch},
      {ResourceItemType::SketchPolygon, "SketchSpriteViewModel", ToolType::Sketch},
      {ResourceItemType::SketchBackground, "SketchSpriteViewModel", ToolType::Sketch},
      {ResourceItemType::Sticker, "ImageSpriteViewModel", ToolType::Sticker},
      {ResourceItemType::Brushes, "BrushSpriteViewModel", ToolType::Brushes},
      {ResourceItemType::Stretch, "RunoutSpriteViewModel", ToolType::Runout},
      {ResourceItemType::PixelStretch, "RunoutSpriteViewModel", ToolType::Runout},
      {ResourceItemType::DoubleExposureBackground, "ExposureSpriteViewModel", ToolType::DoubleExposure},
      {ResourceItemType::DoubleExposureOverlay, "ExposureSpriteViewModel", ToolType::DoubleExposure},
      {ResourceItemType::ColorExposureBackground, "ExposureSpriteViewModel", ToolType::ColorExposure},
      {ResourceItemType::ColorExposureOverlay, "ExposureSpriteViewModel", ToolType::ColorExposure},
      {ResourceItemType::StaticPhoto, "PhotoAsCanvasSpriteViewModel", ToolType::StaticPhoto},
      {ResourceItemType::ShapeErase, std::nullopt, ToolType::None},
      {ResourceItemType::CollageImage, "WindowSpriteViewModel", ToolType::WindowSprite},
      {ResourceItemType::GroupSprites, std::nullopt, ToolType::None},
      {ResourceItemType::MultiSelection, std::nullopt, ToolType::None},
      {ResourceItemType::CanvasEffect, "CanvasEffectSpriteViewModel", ToolType::CanvasEffect},
      {ResourceItemType::StyleTransfer, "StyleTransferSpriteViewModel", ToolType::StyleTransfer},
      {static_cast<ResourceItemType>(26), std::nullopt, ToolType::None},
  };
  for (const auto& c : cases) {
    // The name lookup and the creation are checked separately, so a right name with a missing
    // sprite still fails.
    EXPECT_EQ(SpriteFactory::KindClassOf(c.type), c.kind) << ToString(c.type);
    auto sprite = Select(c.type);
    EXPECT_EQ(sprite != nullptr, c.kind.has_value()) << ToString(c.type);
    if (sprite) {
      EXPECT_EQ(sprite->SpriteType(), c.tool) << ToString(c.type);
    }
  }
  // A collage window keeps its own sprite type but selects the photo tool, so the two values
  // differ here, while for a photo they are the same.
  auto window = Select(ResourceItemType::CollageImage);
  EXPECT_EQ(window->ToolToSelect(), ToolType::AddPhoto);
  EXPECT_EQ(Select(ResourceItemType::Photo)->ToolToSelect(), ToolType::AddPhoto);
}

TEST_F(SpriteFactoryTest, FactoryFlagsAreSetAfterConstruction) {
  auto text = std::dynamic_pointer_cast<TransformSpriteBase>(Select(ResourceItemType::Text));
  // The test sprite is made in the same way for each kind, so the values below that are special to
  // text are set by the factory after the constructor has run.
  EXPECT_EQ(text->Width(), 0.0F);
  EXPECT_EQ(text->Height(), 0.0F);
  EXPECT_TRUE(text->CanAlignBtn());
  EXPECT_TRUE(text->CanExpandBtn());
  EXPECT_TRUE(text->CanRotationBtn());
  EXPECT_FALSE(text->MiddleManipulation());
  EXPECT_FALSE(text->CanSkewBtn());
  EXPECT_EQ(text->Mode(), Modes::ObjectMode);
  // Compares the whole set of flags as a number, 0x20 + 0x10 + 0x02 + 0x01 = 0x33, so an extra
  // flag fails as surely as a lacking one.
  EXPECT_EQ(static_cast<std::uint32_t>(text->ManipulationMode()), 0x33U);

  struct Case {
    ResourceItemType type;
    ManipulationModes mode;
  };
  // The two halves of an exposure differ in one point: the overlay can be moved freely, while the
  // background beneath it stays fixed.
  for (const auto& c : std::vector<Case>{{ResourceItemType::DoubleExposureOverlay, ManipulationModes::All},
                                         {ResourceItemType::ColorExposureOverlay, ManipulationModes::All},
                                         {ResourceItemType::DoubleExposureBackground, ManipulationModes::None},
                                         {ResourceItemType::ColorExposureBackground, ManipulationModes::None}}) {
    auto sprite = std::dynamic_pointer_cast<TransformSpriteBase>(Select(c.type));
    EXPECT_EQ(sprite->ManipulationMode(), c.mode) << ToString(c.type);
    EXPECT_FALSE(sprite->CanRotationBtn());
  }
  auto lut = std::dynamic_pointer_cast<TransformSpriteBase>(Select(ResourceItemType::Lut));
  EXPECT_FALSE(lut->IsNotCanvas());
}

TEST_F(SpriteFactoryTest, ACollageFrameTakesTheToolItsToolModelNames) {
  EXPECT_EQ(Select(ResourceItemType::Collage, "CollageGridToolModel")->SpriteType(), ToolType::CollageGrid);
  EXPECT_EQ(Select(ResourceItemType::Collage, "CollageTemplateToolModel")->SpriteType(), ToolType::CollageTemplate);
  // An unknown tool model, a wrong case and a missing name all give null, not an exception or a
  // default tool.
  EXPECT_EQ(Select(ResourceItemType::Collage, "Foo"), nullptr);
  EXPECT_EQ(Select(ResourceItemType::Collage, "collageGridToolModel"), nullptr);
  EXPECT_EQ(Select(ResourceItemType::Collage), nullptr);
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::ShapeErase;
  // CreateSprite must pass the null on: running the setup on it would crash for types that have no
  // class.
  EXPECT_EQ(Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)), nullptr);
}

TEST_F(SpriteFactoryTest, AKindNotRegisteredIsRefusedByName) {
  // A type with a class name that nobody registered is an error, unlike a type with no class,
  // which gives null. TearDown unregisters this name a second time, so Unregister has to accept a
  // name that is already gone.
  SpriteFactory::Unregister("PolygonSpriteViewModel");
  try {
    Select(ResourceItemType::Polygon);
    // Reached only if nothing was thrown. An exception of another type isn't caught here and fails
    // the test by itself.
    ADD_FAILURE() << "an unregistered kind was made";
  } catch (const Platform::Runtime::NotSupportedException& error) {
    EXPECT_NE(std::string(error.what()).find("PolygonSpriteViewModel"), std::string::npos) << error.what();
  }
}

TEST_F(SpriteFactoryTest, SetUpRunsTheHooksInOrderAndEndsUnchanged) {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Photo;
  auto sprite = std::dynamic_pointer_cast<TestSprite>(Await(SpriteFactory::CreateSprite(resource, common, service, {})));
  // The order matters: the layer needs its texture before it is added, and the initial settings
  // come last, when size and layer item exist.
  EXPECT_EQ(sprite->Calls, (std::vector<std::string>{"GenerateTexture", "AdjustAndAddDxLayer", "SetInitialSize",
                                                     "CreateLayerItemModelAsync", "ApplyInitialSettings"}));
  EXPECT_EQ(sprite->ResourceContext(), resource);
  // The hooks set properties on the sprite, yet a new sprite must not count as edited.
  EXPECT_FALSE(sprite->HasChanges());
  EXPECT_TRUE(sprite->DxLayer()->IsCenterTranslation());
  EXPECT_EQ(sprite->InitialPixelWidth(), 200.0F);
  EXPECT_EQ(service->GetLayerIndexOnEngine(sprite->DxLayer()), 0);
  // This is 2 to the power of 31. A float can't hold 2147483647 and rounds it up to this value, so
  // the comparison is exact.
  EXPECT_EQ(sprite->MaxSpriteSize(), 2147483648.0F);
  EXPECT_EQ(sprite->MinSpriteSize(), 10.0F);
  EXPECT_TRUE(sprite->IsEnabled());
}

TEST_F(SpriteFactoryTest, AFailureAtAnyHookLeavesNothingInThePicture) {
  // The last entry is no hook but a case of its own: the setup runs without a throwing hook and
  // gets no image.
  for (std::string hook : {"GenerateTexture", "AdjustAndAddDxLayer", "SetInitialSize", "CreateLayerItemModelAsync",
                           "ApplyInitialSettings", "no image"}) {
    // Read anew for each case, so the comparison holds whatever the earlier rounds left.
    const auto layers = service->GetDXLayersCount();
    auto sprite = NewSprite();
    if (hook == "no image") sprite->YieldsNoImage = true;
    else sprite->FailAt = hook;
    // The test never disposes the sprite itself, so the failing setup has to do its own cleaning
    // up before the exception leaves it.
    EXPECT_ANY_THROW(Await(sprite->SetupSprite(std::make_shared<ResourceContext>()))) << hook;
    EXPECT_EQ(service->GetDXLayersCount(), layers) << hook;
    // A setup that fails early may not have given the layer a texture; if there is one, it must be
    // unloaded.
    if (auto texture = sprite->DxLayer()->GetTexture()) {
      EXPECT_FALSE(texture->IsLoaded()) << hook;
    }
    EXPECT_EQ(sprite->Calls.back(), "DisposeAdditionalResources") << hook;
  }
}

TEST_F(SpriteFactoryTest, DisposingASpriteOutsideTheEngineOnlyUnloadsItsTexture) {
  auto sprite = SetUpSprite();
  // The second sprite shows whether Dispose removes too much. Once the first layer is taken out,
  // this one moves to index 0, where a removal by an outdated index would hit it.
  auto other = SetUpSprite();
  service->RemoveLayerFromEngine(sprite->DxLayer());
  EXPECT_TRUE(sprite->DxLayer()->GetTexture()->IsLoaded());
  sprite->Dispose();
  EXPECT_FALSE(sprite->DxLayer()->GetTexture()->IsLoaded());
  EXPECT_EQ(service->GetDXLayersCount(), 1);
  EXPECT_EQ(service->GetLayerIndexOnEngine(other->DxLayer()), 0);
}
