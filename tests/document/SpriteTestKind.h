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

// A sprite kind for tests: a transparent picture of a given size (or a file's), its layer on top,
// every hook recorded, and a failure on demand at any hook.
class TestSprite : public TransformSpriteBase {
 public:
  using TransformSpriteBase::TransformSpriteBase;

  float TextureWidth = 200;
  float TextureHeight = 100;
  bool YieldsNoImage = false;
  std::string FailAt;  // the hook that fails
  std::vector<std::string> Calls;

  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;

 private:
  void Hook(const std::string& name);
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
