#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/TransformSpriteBase.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

namespace LumivaPro::Editor::Testing {

// A sprite kind for tests: a transparent picture of a given size (or a file's), its layer on top
// with as many companion layers as asked directly above it, every hook recorded, and a failure on
// demand at any hook.
class TestSprite : public TransformSpriteBase {
 public:
  using TransformSpriteBase::TransformSpriteBase;
  using TransformSpriteBase::AddCompanionLayer;
  using TransformSpriteBase::RemoveCompanionLayer;

  float TextureWidth = 200;
  float TextureHeight = 100;
  bool YieldsNoImage = false;
  int CompanionCount = 0;
  std::string FailAt;  // the hook that fails
  std::vector<std::string> Calls;
  // The work of the latest SetImage, which the sprite may have started itself.
  Task LastSetImage;

  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file) override;

  // A layer with a texture of its own, made the way the kinds make their companions.
  std::shared_ptr<Inkora::Layer> NewLayer();

 private:
  void Hook(const std::string& name);

  std::vector<Image> layerImages_;
};

std::shared_ptr<Lumiva::Services::ICommonServices> NewCommonServices();

// A document test that can set sprites up: S = 1 and the swap chain's size as the canvas would.
class SpriteTest : public DocumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<TestSprite> NewSprite(ToolType tool = ToolType::AddPhoto);
  // A sprite set up from a resource without a file.
  std::shared_ptr<TestSprite> SetUpSprite(float textureWidth = 200, float textureHeight = 100);

  std::shared_ptr<Lumiva::Services::ICommonServices> common = NewCommonServices();
};

}  // namespace LumivaPro::Editor::Testing
