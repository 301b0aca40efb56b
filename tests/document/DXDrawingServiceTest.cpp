/*
 * Checks the drawing service from argument guards through layers, saving and panel set-up to
 * icons. Most tests put single-colour textures in the engine through the service, draw, and read a
 * pixel back from the panel, so a wrong layer order or a lost texture shows as a wrong colour.
 * Others build a service of their own, since they need one that is disposed, has no draw context,
 * or has not yet seen a panel. Saved pictures are decoded again from disk and checked for size or
 * colour.
 */
#include "editor/document/DXDrawingService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "editor/document/DocumentServices.h"
#include "editor/document/DrawingExtension.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/ServiceProvider.h"
#include "shell/ServiceRegistrations.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Inkor::ImageType;
using Inkor::UImage;

namespace {

class DXDrawingServiceTest : public DocumentTest {
 protected:
  // A layer at the origin showing a texture of one colour.
  std::shared_ptr<Inkora::Layer> LayerOf(Lumiva::Testing::Pixel pixel, int width = 40, int height = 30) {
    return std::make_shared<Inkora::Layer>(FilledTexture(Context(), width, height, pixel), false);
  }
};

// Channels are in the order blue, green, red, alpha, so red has its 255 in the third place.
const Lumiva::Testing::Pixel Red{0, 0, 255, 255};
const Lumiva::Testing::Pixel Blue{255, 0, 0, 255};

}  // namespace

TEST_F(DXDrawingServiceTest, GuardsCheckTheirArgumentsInTheContractsOrder) {
  auto layer = LayerOf(Red);
  // Two services that fail in different ways: this one has an engine but no draw context, panel or
  // size, while the disposed one has no engine at all.
  auto bare = std::make_shared<DXDrawingService>(std::make_shared<Inkora::DrawEngine>(), std::nullopt);
  auto ended = std::make_shared<DXDrawingService>();
  ended->Dispose();
  // A typed null. It is often passed together with a missing engine, so that two guards could fire
  // and the message tells which is checked first.
  const std::shared_ptr<Inkora::Layer> none;
  struct Case {
    std::string name;
    std::function<void()> action;
    std::string message;
  };
  // The order differs between methods: AddLayer and AddLayerAt look at the engine first, while
  // AddLayerReverseAt, RemoveLayer and GetLayerIndexOnEngine look at the layer first. ClearLayer
  // and CropImage check engine, layer and context in turn. Callers see these messages, so swapping
  // two guards changes behaviour even if both remain.
  const std::vector<Case> cases = {
      {"AddLayer: engine first", [&] { ended->AddLayer(none); }, "Engine is null"},
      {"AddLayer: layer", [&] { service->AddLayer(none); }, "Layer is null"},
      {"AddLayerAt: engine first", [&] { ended->AddLayerAt(none, 0); }, "Engine is null"},
      {"AddLayerAt: layer", [&] { service->AddLayerAt(none, 0); }, "Layer is null"},
      {"AddLayerReverseAt: layer first", [&] { ended->AddLayerReverseAt(none, 0); }, "Layer is null"},
      {"AddLayerReverseAt: engine", [&] { ended->AddLayerReverseAt(layer, 0); }, "Engine is null"},
      {"RemoveLayer: layer first", [&] { ended->RemoveLayer(none); }, "Layer is null"},
      {"RemoveLayer: engine", [&] { ended->RemoveLayer(layer); }, "Engine is null"},
      {"RemoveLayerFromEngine: layer first", [&] { ended->RemoveLayerFromEngine(none); }, "Layer is null"},
      {"GetLayerIndexOnEngine: layer first", [&] { ended->GetLayerIndexOnEngine(none); }, "Layer is null"},
      {"GetLayerIndexOnEngine: engine", [&] { ended->GetLayerIndexOnEngine(layer); }, "Engine is null"},
      {"RemoveLayerAt", [&] { ended->RemoveLayerAt(0); }, "Engine is null"},
      {"GetDXLayersCount", [&] { ended->GetDXLayersCount(); }, "Engine is null"},
      {"CreateUImage (info): engine first", [&] { ended->CreateUImage(std::shared_ptr<Inkora::BitmapInfo>()); },
       "Engine is null"},
      {"CreateUImage (info): context", [&] { bare->CreateUImage(std::make_shared<Inkora::BitmapInfo>(2.0F, 2.0F)); },
       "DrawContext is null"},
      {"CreateUImage (info): record", [&] { service->CreateUImage(std::shared_ptr<Inkora::BitmapInfo>()); },
       "BitmapInfo is null"},
      {"ClearLayer: engine first", [&] { ended->ClearLayer(none, {}); }, "Engine is null"},
      {"ClearLayer: layer", [&] { bare->ClearLayer(none, {}); }, "Layer is null"},
      {"ClearLayer: context", [&] { bare->ClearLayer(layer, {}); }, "DrawContext is null"},
      {"CropImage: engine first", [&] { ended->CropImage(none, 0, 0, 1, 1); }, "Engine is null"},
      {"CropImage: layer", [&] { bare->CropImage(none, 0, 0, 1, 1); }, "Layer is null"},
      {"CropImage: context", [&] { bare->CropImage(layer, 0, 0, 1, 1); }, "DrawContext is null"},
      {"CreateIcon (image): context", [&] { bare->CreateIcon(UImage::CreateUImage()); }, "DrawContext is null"},
      {"GetScreenshot without a size", [&] { bare->GetScreenshot(); }, "SwapChain Panel size is null"},
      {"SwapChainCurrentSize without a size", [&] { bare->SwapChainCurrentSize(); }, "SwapChain Panel size is null"},
      {"SetUpSwapChainSize of none", [&] { bare->SetUpSwapChainSize(std::nullopt); }, "SwapChain Panel size is null"},
      {"size-only set-up without a panel", [&] { bare->SetUpEngine(CanvasSize(10, 10)); }, "SwapChain Panel is null"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.action), c.message) << c.name;
}

TEST_F(DXDrawingServiceTest, AddLayerAtRefusesTheCountAndInsertsBelowTheTop) {
  auto bottom = LayerOf(Red);
  auto top = LayerOf(Blue);
  service->AddLayer(bottom);
  service->AddLayer(top);
  auto inserted = LayerOf(Red);
  // With two layers the valid places are 0 and 1. The count itself is refused, so a layer goes on
  // top through AddLayer and not through an index of 2.
  EXPECT_THROW(service->AddLayerAt(inserted, 2), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(service->AddLayerAt(inserted, -1), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(service->GetDXLayersCount(), 2);
  // A refused layer has not been added halfway: the count is unchanged and the lookup gives -1,
  // the answer for a layer the engine does not hold.
  EXPECT_EQ(service->GetLayerIndexOnEngine(inserted), -1);
  service->AddLayerAt(inserted, 1);
  EXPECT_EQ(service->GetLayerIndexOnEngine(bottom), 0);
  EXPECT_EQ(service->GetLayerIndexOnEngine(inserted), 1);
  EXPECT_EQ(service->GetLayerIndexOnEngine(top), 2);
}

TEST_F(DXDrawingServiceTest, ALayerTakenOutOfTheEngineComesBackWithItsPixels) {
  auto layer = LayerOf(Red);
  service->AddLayer(layer);
  EXPECT_EQ(PresentedPixel(5, 5), (Bgra{0, 0, 255, 255}));
  // Takes the layer out but leaves its texture loaded, which is why it can be drawn again below
  // without a new one. RemoveLayer, in the next test, unloads it.
  service->RemoveLayerFromEngine(layer);
  EXPECT_EQ(service->GetDXLayersCount(), 0);
  service->AddLayerReverseAt(layer, 0);
  EXPECT_EQ(PresentedPixel(5, 5), (Bgra{0, 0, 255, 255}));
}

TEST_F(DXDrawingServiceTest, ARemovedLayerShowsNothingUntilItGetsATextureAgain) {
  // Covers the whole board, so the pixel read later is blue wherever the layer above draws
  // nothing.
  auto under = LayerOf(Blue, static_cast<int>(Width), static_cast<int>(Height));
  // An in-memory picture: its wrapper cannot load it again once the engine has dropped it.
  auto texture = UImage::CreateUImage(FilledTexture(Context(), 40, 30, Red));
  auto layer = std::make_shared<Inkora::Layer>(texture->InnerUImage(), false);
  service->AddLayer(under);
  service->AddLayer(layer);
  service->RemoveLayer(layer);
  EXPECT_FALSE(layer->GetTexture()->IsLoaded());
  // Adding the layer again is allowed, but its texture is still unloaded, so the blue below shows
  // through.
  service->AddLayer(layer);
  EXPECT_EQ(PresentedPixel(5, 5), (Bgra{255, 0, 0, 255}));
  // A new texture brings the red back. DrawNeeded follows the change so that the next draw takes
  // it up.
  layer->SetTexture(FilledTexture(Context(), 40, 30, Red));
  layer->DrawNeeded();
  EXPECT_EQ(PresentedPixel(5, 5), (Bgra{0, 0, 255, 255}));
}

TEST_F(DXDrawingServiceTest, ScreenshotsDropFractionsAndSavesScaleTheSwapChainsRatio) {
  service->AddLayer(LayerOf(Red, static_cast<int>(Width), static_cast<int>(Height)));
  // Fractions are cut off, not rounded: 300.9 gives 300 pixels, where rounding would give 301.
  auto shot = service->GetScreenshot(300.9F, 200.9F);
  EXPECT_EQ(shot->InnerUImage()->GetBitmap()->PixelSize().width, 300U);
  EXPECT_EQ(shot->InnerUImage()->GetBitmap()->PixelSize().height, 200U);

  service->SetUpEngine(CanvasSize(1600, 900));
  // The number is the height of the saved picture. The width follows from the swap chain's ratio:
  // 1080 × 1600 / 900 = 1920.
  auto file = Await(service->SaveAsFileAsync(1080.0F, ImageType::Png));
  const auto saved = Lumiva::Testing::DecodeFile(file->FileFullPath());
  EXPECT_EQ(saved.Format, Platform::Imaging::ImageFormat::Png);
  EXPECT_EQ(saved.Width, 1920U);
  EXPECT_EQ(saved.Height, 1080U);
}

TEST_F(DXDrawingServiceTest, ASaveWhileAPictureReloadsWaitsForTheWholePicture) {
  auto photo = Await(service->CreateUImage(WritePicture("Photos/red.png", Lumiva::Testing::Filled(160, 120, Red))));
  auto layer = std::make_shared<Inkora::Layer>(photo->InnerUImage(), false);
  service->AddLayer(layer);
  service->Draw();
  // Drops the pixels after the picture has been drawn once. It came from a file, so it can be
  // loaded again, unlike the in-memory texture used above.
  photo->InnerUImage()->Unload();

  auto saving = service->SaveAsFileAsync(ImageType::Png);
  auto file = Await(saving);
  const auto saved = Lumiva::Testing::DecodeFile(file->FileFullPath());
  EXPECT_EQ(PixelOf(saved.Pixels, 80, 60), (Bgra{0, 0, 255, 255}));
  // The last pixel of the 160 × 120 picture. Together with the middle one it shows that the save
  // did not catch a partly loaded picture.
  EXPECT_EQ(PixelOf(saved.Pixels, 159, 119), (Bgra{0, 0, 255, 255}));
}

TEST_F(DXDrawingServiceTest, PanelSetUpsKeepTheFirstSourceSizeAndCallBackOnlyOnSizeChanges) {
  // Declared before the service, so it outlives the callbacks that hold a reference to it.
  int updates = 0;
  auto fresh = std::make_shared<DXDrawingService>();
  auto freshPanel = std::make_shared<Inkora::SwapChainPanel>();
  // The first set-up fixes the source size and does not call back, since there is no earlier size
  // to differ from.
  fresh->SetUpEngine(freshPanel, CanvasSize(200, 100), [&] { ++updates; });
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(fresh->SwapChainSourceSize(), CanvasSize(200, 100));
  fresh->SetUpEngine(freshPanel, CanvasSize(300, 150), [&] { ++updates; });
  // A later set-up moves the current size to 300 × 150, but the source size stays at the first 200
  // × 100.
  EXPECT_EQ(fresh->SwapChainSourceSize(), CanvasSize(200, 100));
  EXPECT_EQ(fresh->SwapChainCurrentSize(), CanvasSize(300, 150));
  fresh->SetUpEngine(CanvasSize(320, 160));
  // Counted after two further set-ups, which together have called back once.
  EXPECT_EQ(updates, 1);
  // The one set-up here that also replaces the source size; the old pixel size follows it to 400 ×
  // 200.
  fresh->SetUpEngineAndUpdateInitialSize(CanvasSize(400, 200));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(fresh->SwapChainSourceSize(), CanvasSize(400, 200));
  EXPECT_EQ(fresh->GreenSwapChainOldPixelSize(), CanvasSize(400, 200));
  fresh->Dispose();
}

TEST_F(DXDrawingServiceTest, ASetUpWithoutAPanelLeavesThePreviousOnePresenting) {
  service->AddLayer(LayerOf(Red, static_cast<int>(Width), static_cast<int>(Height)));
  // The null panel has to be refused before the 50 × 50 size is taken over. The checks below would
  // otherwise find a resized buffer or no present.
  EXPECT_EQ(MessageOf([&] { service->SetUpEngine(nullptr, CanvasSize(50, 50), {}); }), "SwapChain Panel is null");
  const auto presents = panel->PresentCount();
  EXPECT_EQ(PresentedPixel(10, 10), (Bgra{0, 0, 255, 255}));
  // Reading the pixel draws once, and that draw must still reach the old panel.
  EXPECT_EQ(panel->PresentCount(), presents + 1);
  EXPECT_EQ(panel->BufferSize().width, static_cast<std::uint32_t>(Width));
}

TEST_F(DXDrawingServiceTest, AfterDisposeDrawDoesNothingAndLayersFailWithNoEngine) {
  service->AddLayer(LayerOf(Red));
  service->Dispose();
  const auto presents = panel->PresentCount();
  // Draw after disposal returns quietly and presents nothing, while adding a layer reports the
  // missing engine.
  service->Draw();
  EXPECT_EQ(panel->PresentCount(), presents);
  EXPECT_EQ(MessageOf([&] { service->AddLayer(LayerOf(Red)); }), "Engine is null");
}

TEST_F(DXDrawingServiceTest, TheLocatorGivesOneServicePerScope) {
  // The editor's services are provided before the registrations are added and the provider is
  // built.
  LumivaPro::Editor::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceRegistrations::AddTo(services);
  auto provider = services.BuildServiceProvider();
  auto first = provider->CreateScope();
  auto second = provider->CreateScope();
  auto a = first->GetRequiredService<IDrawingServices>();
  // Within one scope the same object comes back; a second scope gets its own, so two scopes do not
  // share an engine's layers.
  EXPECT_EQ(first->GetRequiredService<IDrawingServices>(), a);
  EXPECT_NE(second->GetRequiredService<IDrawingServices>(), a);
  EXPECT_NE(std::dynamic_pointer_cast<DXDrawingService>(a), nullptr);
}

TEST_F(DXDrawingServiceTest, IconsKeepTheLongerSideAtExactly120) {
  struct Case {
    int width, height;
    std::uint32_t iconWidth, iconHeight;
  };
  // The longer side becomes 120 and the other is scaled along, with its fraction dropped: 5000 ×
  // 120 / 7000 = 85.7 gives 85. Small pictures are enlarged, as 11 × 5 becomes 120 × 54. For 1000
  // × 4 the result would be 0.48, so a side is never less than 1.
  const std::vector<Case> cases = {
      {1000, 500, 120, 60}, {500, 1000, 60, 120}, {1000, 4, 120, 1}, {7000, 5000, 120, 85}, {11, 5, 120, 54},
  };
  for (const auto& c : cases) {
    auto image = service->CreateUImage(std::make_shared<Inkora::BitmapInfo>(static_cast<float>(c.width),
                                                                             static_cast<float>(c.height)));
    // Around an existing engine image the wrapper records no sizes; the icon reads the image's.
    auto icon = service->CreateIcon(UImage::CreateUImage(image->InnerUImage()));
    EXPECT_EQ(icon->PixelWidth(), c.iconWidth) << c.width << " x " << c.height;
    EXPECT_EQ(icon->PixelHeight(), c.iconHeight) << c.width << " x " << c.height;
  }
  // A wrapper without an image has no size to scale and gives an icon of one pixel instead of
  // failing.
  auto unloaded = service->CreateIcon(UImage::CreateUImage());
  EXPECT_EQ(unloaded->PixelWidth(), 1U);
  EXPECT_EQ(unloaded->PixelHeight(), 1U);
}

TEST_F(DXDrawingServiceTest, AWrappedEngineImageGivesTheSameIconAsItsFile) {
  auto loaded = Await(service->CreateUImage(WritePicture("Photos/icon.png", Lumiva::Testing::Gradient(300, 200))));
  auto fromFile = service->CreateIcon(loaded);
  auto wrapped = service->CreateIcon(UImage::CreateUImage(loaded->InnerUImage()));
  const auto a = fromFile->PixelBuffer().Bytes();
  const auto b = wrapped->PixelBuffer().Bytes();
  EXPECT_EQ(fromFile->PixelWidth(), 120U);
  // Both ends of both ranges are passed, so buffers of different length count as unequal and are
  // not read past their end.
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST_F(DXDrawingServiceTest, AFileIconLeavesNoThumbnailBehind) {
  auto file = WritePicture("Photos/thumb.png", Lumiva::Testing::Gradient(600, 300));
  // Counted after the source picture is written, so the difference is due to making the icon
  // alone.
  const auto before = TemporaryFileCount();
  auto icon = Await(service->CreateIcon(file));
  EXPECT_EQ(icon->PixelWidth(), 120U);
  EXPECT_EQ(icon->PixelHeight(), 60U);
  EXPECT_EQ(TemporaryFileCount(), before);
}
