#include "CanvasTesting.h"

#include <gtest/gtest.h>

#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/TextSpriteViewModel.h"
#include "platform/text/FontCollection.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"

namespace LumivaPro::Editor::Workspace::Testing {

namespace fs = std::filesystem;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

void CanvasTest::SetUp() {
  SpriteKindTest::SetUp();
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  TextSpriteViewModel::RegisterKind();
  const auto face = Platform::Text::FontCollection::System()->MatchFace(
      "Liberation Sans", Platform::Text::FontWeight::Normal, Platform::Text::FontStyle::Normal,
      Platform::Text::FontStretch::Normal);
  ASSERT_TRUE(face) << "install fonts-liberation2";
  regularFont = face->FilePath();
  // The application's own packaged files, and the test's font beside them.
  const fs::path assets = Lumiva::Testing::SourcePath("assets");
  fs::copy(assets, package.Path(), fs::copy_options::recursive);
  fs::create_directories(package.Path() / "Assets/Fonts");
  fs::copy_file(regularFont, package.Path() / "Assets/Fonts/LiberationSans-Regular.ttf",
                fs::copy_options::overwrite_existing);
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  model = std::make_shared<SpritesModel>(service, common);
  canvas = std::make_shared<DrawingViewModel>(service, model);
}

void CanvasTest::TearDown() {
  if (canvas) canvas->Dispose();
  canvas.reset();
  if (model) model->Dispose();
  model.reset();
  for (const char* kind : {"ImageSpriteViewModel", "CanvasSpriteViewModel", "TextSpriteViewModel"})
    SpriteFactory::Unregister(kind);
  SpriteKindTest::TearDown();
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::Generate(std::shared_ptr<ResourceContext> item) {
  const auto before = model->Sprites()->Count();
  auto resource = std::make_shared<GroupResource>();
  resource->ResourceItems = {std::move(item)};
  Await(model->GenerateSprite(resource));
  EXPECT_EQ(model->Sprites()->Count(), before + 1);
  return model->Sprites()->Items().back();
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddCanvas() {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Canvas;
  item->Type = ToolKind::CanvasToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->ItemVFile = std::make_shared<Lumiva::IO::VFile>(
      std::string(CanvasSpriteViewModel::PackagedCanvasFolder) + "/canvas_512x512.png");
  return Generate(item);
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddPhoto() {
  static int count = 0;
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Photo;
  item->Type = ToolKind::PhotoToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->LayerItemTitle = "gen_apply";
  item->ItemVFile = WritePicture("Photos/photo" + std::to_string(++count) + ".png",
                                 Lumiva::Testing::Filled(8, 6, {0, 0, 255, 255}));
  return Generate(item);
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddText(std::string text) {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Text;
  item->Type = ToolKind::TextToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->Text = std::move(text);
  item->FontPath = PackagedFont;
  item->FontName = "Liberation Sans";
  item->FontSize = 30;
  item->LayerItemTitle = "layer_text";
  return Generate(item);
}

}  // namespace LumivaPro::Editor::Workspace::Testing
