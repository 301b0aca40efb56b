/*
 * Implements a recording sprite for tests and the fixture that sets it up against a
 * DXDrawingService. Hooks called during setup note their name, throw if the test chose them to
 * fail, then do the least work that yields a picture and its layers. The fixture fixes the canvas
 * scale and size before a test runs, because both are static values that tests share.
 */
#include "SpriteTestKind.h"

#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/UImage.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor::Testing {

void TestSprite::Hook(const std::string& name) {
  // Recorded before the failure check, so a hook that throws still appears in Calls.
  Calls.push_back(name);
  if (FailAt == name) throw Platform::Runtime::InvalidOperationException("failed at " + name);
}

TestSprite::Task TestSprite::CreateLayerItemModelAsync(Resource) {
  Hook("CreateLayerItemModelAsync");
  auto row = std::make_shared<Editor::LayerItemModel>();
  LayerItemModel(row);
  co_return;
}

TestSprite::Task TestSprite::ApplyInitialSettings(Resource) {
  Hook("ApplyInitialSettings");
  co_return;
}

Platform::Threading::Task<TestSprite::Image> TestSprite::GenerateTexture(Resource resource) {
  Hook("GenerateTexture");
  if (YieldsNoImage) co_return nullptr;
  auto& converter = dynamic_cast<DXDrawingService&>(*DrawingService());
  // A file goes through the awaited overload; without one, a blank bitmap of TextureWidth by
  // TextureHeight is used.
  if (resource && resource->ItemVFile) co_return co_await converter.CreateUImage(resource->ItemVFile);
  co_return converter.CreateUImage(std::make_shared<Inkora::BitmapInfo>(TextureWidth, TextureHeight));
}

TestSprite::Task TestSprite::AdjustAndAddDxLayer() {
  Hook("AdjustAndAddDxLayer");
  // The sprite's own layer goes in first, since AddCompanionLayer refuses a sprite whose layer is
  // not in the engine.
  DrawingService()->AddLayer(DxLayer());
  for (int i = 0; i < CompanionCount; ++i) AddCompanionLayer(NewLayer());
  co_return;
}

std::shared_ptr<Inkora::Layer> TestSprite::NewLayer() {
  auto& converter = dynamic_cast<DXDrawingService&>(*DrawingService());
  auto image = converter.CreateUImage(std::make_shared<Inkora::BitmapInfo>(TextureWidth, TextureHeight));
  auto layer = std::make_shared<Inkora::Layer>();
  layer->SetTexture(image->InnerUImage());
  // The engine holds the picture weakly; the kind keeps it.
  layerImages_.push_back(std::move(image));
  return layer;
}

TestSprite::Task TestSprite::SetImage(std::shared_ptr<Lumiva::IO::VFile> file) {
  Hook("SetImage");
  // Kept as well as returned, so a test can await work that the sprite started itself.
  LastSetImage = TransformSpriteBase::SetImage(std::move(file));
  return LastSetImage;
}

void TestSprite::SetInitialSize(float pixelWidth, float pixelHeight) {
  Hook("SetInitialSize");
  TransformSpriteBase::SetInitialSize(pixelWidth, pixelHeight);
}

void TestSprite::DisposeAdditionalResources() {
  static const std::string name = "DisposeAdditionalResources";
  // Bypasses Hook, so naming this hook in FailAt does not make disposal throw.
  Calls.push_back(name);
}

std::shared_ptr<Lumiva::Services::ICommonServices> NewCommonServices() {
  return std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
}

void SpriteTest::SetUp() {
  DocumentTest::SetUp();
  CanvasValues::SwapChainScaleStatic(1.0F);
  CanvasValues::SwapChainActualSize(CanvasSize(Width, Height));
}

void SpriteTest::TearDown() {
  // A test may have changed this static scale, which would otherwise carry over to the next one.
  CanvasValues::SwapChainScaleStatic(1.0F);
  DocumentTest::TearDown();
}

std::shared_ptr<TestSprite> SpriteTest::NewSprite(ToolType tool) {
  return std::make_shared<TestSprite>(tool, common, service);
}

std::shared_ptr<TestSprite> SpriteTest::SetUpSprite(float textureWidth, float textureHeight) {
  auto sprite = NewSprite();
  // GenerateTexture reads these sizes during SetupSprite, so they are set before it runs.
  sprite->TextureWidth = textureWidth;
  sprite->TextureHeight = textureHeight;
  Await(sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>()));
  return sprite;
}

}  // namespace LumivaPro::Editor::Testing
