/*
 * Drives the template tool against a test server: the chosen id is fetched as JSON, the canvas
 * size is checked, the pictures are loaded and the document's sprites are replaced. The fixture
 * first puts a canvas and a photo in the document and keeps them in `before`, so a test can tell
 * whether the old picture survived. A reply has to be registered before the choice that asks for
 * it. Results are read from the sprite list, the indicator and the message dialog.
 */
#include "editor/workspace/tools/TemplateToolModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/document/CanvasSize.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "foundation/LumivaConst.h"
#include "foundation/io/VFile.h"
#include "network/records/Template.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/IDisposable.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// A template of the backend: a background, a sticker and a photo on a board of `width` × `height`.
std::string TemplateJson(const std::string& server, const std::string& width, const std::string& height,
                         const std::string& photo = "photo.png") {
  // Width and height go in without quotes, so "1080.7" or "1e12" reaches the parser as a JSON
  // number just as written. The photo is the last added object, so a bad `photo` name leaves the
  // background and the sticker before it usable.
  return R"({"_id":"tpl-9","type":"template","data":{"status":"ok","data":{"actions":[{"type":"template",)"
         R"("destination_size":{"w":)" + width + R"(,"h":)" + height + R"(},)"
         R"("collage":{"background":{"result_image":")" + server + R"(/files/background.png"}},)"
         R"("added_objects":[)"
         R"({"type":"sticker","blendmode":"normal","opacity":1,"rotation":0,"rect":{"x":10,"y":20,"w":300,"h":150},)"
         R"("result_sticker":")" + server + R"(/files/star.png"},)"
         R"({"type":"photo","blendmode":"normal","opacity":1,"rotation":0,"rect":{"x":0.5,"y":0.5,"w":640,"h":480},)"
         R"("result_image":")" + server + "/files/" + photo + R"("}]}]}}})";
}

class TemplateToolTest : public WorkspaceTest {
 protected:
  // The base runs first because the following lines use its server and host. Both sprite kinds are
  // registered before the first sprite is made.
  void SetUp() override {
    WorkspaceTest::SetUp();
    ImageSpriteViewModel::RegisterKind();
    CanvasSpriteViewModel::RegisterKind();
    ServePng("/files/background.png", Lumiva::Testing::Gradient(48, 32));
    ServePng("/files/star.png", Lumiva::Testing::Gradient(16, 16));
    ServePng("/files/photo.png", Lumiva::Testing::Gradient(24, 16));
    // This file can be fetched but holds nine bytes of plain text, so it fails only when read as a
    // picture. The name missing.png, used further down, has no reply registered at all.
    Serve("/files/broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // The picture the user had before choosing: a canvas and a photo.
    auto canvas = std::make_shared<ResourceContext>();
    canvas->ResourceItemType = ResourceItemType::Canvas;
    canvas->Type = ToolKind::CanvasToolModel;
    canvas->ItemVFile = std::make_shared<Lumiva::IO::VFile>(std::string(CanvasSpriteViewModel::PackagedCanvasFolder) +
                                                            "/canvas_512x512.png");
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {canvas};
    Await(host->document->GenerateSprite(group));
    AddPhoto(16, 16, 20, 20);
    // The copied pointers keep the old sprites alive after the document drops them, so a test can
    // still ask whether they were disposed.
    before = Sprites();
  }

  // Wraps the template in the backend's envelope. The handler runs after this method has returned,
  // so it holds copies of the status and body. A status of 500 still carries a complete body,
  // which leaves the status as the sole reason to fail.
  void ServeTemplate(const std::string& id, int status, const std::string& templateJson) {
    const std::string body = R"({"status":"success","response":)" + templateJson + "}";
    server.Handle("GET", "/templates/" + id, [status, body](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  static std::shared_ptr<GroupResource> Choice(std::optional<std::string> id) {
    auto summary = std::make_shared<LumivaPro::Network::Template>();
    summary->Id = std::move(id);
    auto item = std::make_shared<ResourceContext>();
    item->TemplateItem = std::move(summary);
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    return group;
  }

  // Waits for the tool, then drains the dispatcher, so work posted during the choice is done
  // before a test looks at sprites or dialogs.
  void Choose(std::optional<std::string> id) {
    Await(ToolModelBase::Resolve(ToolKind::TemplateToolModel)->OnResourceItemSelected(host->document, Choice(std::move(id))));
    dispatcher->RunUntilIdle();
  }

  std::vector<std::shared_ptr<SpriteViewModelBase>> Sprites() const {
    return {host->document->Sprites()->begin(), host->document->Sprites()->end()};
  }
  std::vector<std::optional<ToolKind>> Kinds() const {
    std::vector<std::optional<ToolKind>> kinds;
    for (const auto& sprite : Sprites()) kinds.push_back(sprite->ResourceContext()->Type);
    return kinds;
  }

  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl()};
  Lumiva::Testing::MessageDialogReader Messages() const { return Lumiva::Testing::MessageDialogReader(window); }
  std::vector<std::shared_ptr<SpriteViewModelBase>> before;
};

TEST_F(TemplateToolTest, ATemplateReplacesThePictureWithItsWholePixelCanvasFirstThenItsLayersInOrder) {
  // The fraction is cut, not rounded: 1080.7 by 1920.2 gives 1080 by 1920, where rounding the
  // width would give 1081.
  ServeTemplate("tpl-9", 200, TemplateJson(server.BaseUrl(), "1080.7", "1920.2"));
  Choose("tpl-9");
  using enum ToolKind;
  // The background arrives as a photo of its own, so one sticker and one photo in the template
  // make four sprites with the canvas.
  const std::vector<std::optional<ToolKind>> expected{CanvasToolModel, PhotoToolModel, StickerToolModel, PhotoToolModel};
  EXPECT_EQ(Kinds(), expected);
  const auto& canvas = *Sprites().at(0)->ResourceContext();
  EXPECT_EQ(canvas.ResourceItemType, ResourceItemType::Canvas);
  EXPECT_EQ(canvas.LayerItemTitle, Lookup("win_canvas"));
  EXPECT_EQ(canvas.ItemVFile->FilePath(), Lumiva::LumivaConst::GetCanvasFileUri(1080, 1920)->FilePath());
  const auto& settings = *canvas.ResourceInitialSettings;
  EXPECT_EQ(settings.GetStringValue("Stretch"), "UniformToFill");
  EXPECT_EQ(settings.Item("CanvasInitialSize").As<CanvasSize>(), CanvasSize(1080, 1920));
  for (const auto& sprite : before) EXPECT_TRUE(sprite->IsDisposed());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_GE(indicator->TimesShown(), 1);
  EXPECT_EQ(Messages().OpenText(), std::nullopt);
}

TEST_F(TemplateToolTest, AFailureBeforeTheClearLeavesThePictureAndSaysSo) {
  struct Case {
    const char* name;
    int status;
    std::string json;
  };
  const std::string url = server.BaseUrl();
  // Every case must fail while the old picture is still in place. A height of 0.5 cuts to 0
  // pixels, and 1e12 is above 2147483647, the largest signed 32-bit integer. The missing file has
  // a valid size and fails later, which shows that pictures are fetched before the document is
  // cleared.
  const std::vector<Case> cases{
      {"a failing request", 500, TemplateJson(url, "100", "100")},
      {"no actions", 200, R"({"_id":"x","data":{"status":"ok","data":{"actions":[]}}})"},
      {"no data", 200, R"({"_id":"x"})"},
      {"a zero width", 200, TemplateJson(url, "0", "100")},
      {"below a pixel", 200, TemplateJson(url, "100", "0.5")},
      {"beyond 32 bits", 200, TemplateJson(url, "1e12", "100")},
      {"a missing file", 200, TemplateJson(url, "100", "100", "missing.png")},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ids run from "case-1" to "case-7", so a reply registered for an earlier case can't answer a
    // later one.
    const std::string name = "case-" + std::to_string(++id);
    ServeTemplate(name, c.status, c.json);
    Choose(name);
    EXPECT_EQ(Sprites(), before);
    for (const auto& sprite : before) EXPECT_FALSE(sprite->IsDisposed());
    EXPECT_FALSE(indicator->IsShown());
    // Close returns the text as well as closing the dialog; a message left open could be mistaken
    // for that of the next case.
    EXPECT_EQ(Messages().Close(), Lookup("error_message_something_wrong"));
    dispatcher->RunUntilIdle();
  }
  Choose(std::nullopt);
  EXPECT_EQ(Sprites(), before) << "a template without an id";
  EXPECT_EQ(Messages().Close(), Lookup("error_message_something_wrong"));
}

TEST_F(TemplateToolTest, TheCanvasSizeIsCheckedBeforeAnyConversion) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // NaN compares false with every number, so a plain "less than 1" test would let it through, and
  // converting NaN or infinity to an integer is undefined in C++. The value 0.99 is just under the
  // limit and would cut to 0.
  for (const auto& [w, h] : std::vector<std::pair<float, float>>{{nan, 100}, {100, inf}, {-3, 100}, {0.99F, 1}}) {
    LumivaPro::Network::TemplateItem item;
    item.Data = LumivaPro::Network::Data{};
    item.Data->TemplateData = LumivaPro::Network::TemplateData{};
    item.Data->TemplateData->Actions.push_back(LumivaPro::Network::Actions{});
    item.Data->TemplateData->Actions[0]->DestinationSize = LumivaPro::Network::DestinationSize{w, h};
    EXPECT_THROW(TemplateToolModel::CanvasResource(item), Platform::Runtime::Exception) << w << " x " << h;
  }
  LumivaPro::Network::TemplateItem small;
  small.Data = LumivaPro::Network::Data{};
  small.Data->TemplateData = LumivaPro::Network::TemplateData{};
  small.Data->TemplateData->Actions.push_back(LumivaPro::Network::Actions{});
  // Just inside the limit: 1.9 cuts to 1, the smallest width accepted, and 300.5 to 300.
  small.Data->TemplateData->Actions[0]->DestinationSize = LumivaPro::Network::DestinationSize{1.9F, 300.5F};
  const auto canvas = TemplateToolModel::CanvasResource(small);
  EXPECT_EQ(canvas->ResourceInitialSettings->Item("CanvasInitialSize").As<CanvasSize>(), CanvasSize(1, 300));
  EXPECT_EQ(canvas->ItemVFile->FilePath(), Lumiva::LumivaConst::GetCanvasFileUri(1, 300)->FilePath());
}

TEST_F(TemplateToolTest, APictureThatFailsAfterTheClearKeepsWhatWasMadeAndSaysSo) {
  // The photo's bytes arrive but can't be read as a picture, and by then the old sprites are gone.
  // There is no rollback: canvas, background and sticker stay, and the photo is left out.
  ServeTemplate("tpl-b", 200, TemplateJson(server.BaseUrl(), "400", "300", "broken.png"));
  Choose("tpl-b");
  using enum ToolKind;
  const std::vector<std::optional<ToolKind>> made{CanvasToolModel, PhotoToolModel, StickerToolModel};
  EXPECT_EQ(Kinds(), made);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(Messages().OpenText(), Lookup("error_message_something_wrong"));
}

TEST_F(TemplateToolTest, TheTemplateIdIsSentAsOneEscapedSegment) {
  // Unescaped, the slash would split the id into two path segments and ".." could lead out of
  // /templates. Comparing with a list of one also shows that a single request was sent. No reply
  // is registered for it, so the picture stays.
  Choose("../x");
  const auto requests = server.Requests();
  std::vector<std::string> targets;
  for (const auto& request : requests)
    if (request.Target.find("templates") != std::string::npos) targets.push_back(request.Target);
  EXPECT_EQ(targets, std::vector<std::string>{"/templates/..%2Fx"});
  EXPECT_EQ(Sprites(), before);
}

TEST_F(TemplateToolTest, AChoiceAfterTheEditorsScopeEndedChangesNothing) {
  ServeTemplate("tpl-9", 200, TemplateJson(server.BaseUrl(), "100", "100"));
  auto tool = ToolModelBase::Resolve(ToolKind::TemplateToolModel);
  // The test keeps hold of the tool, so the choice goes to the very instance that was disposed. A
  // good reply is registered, so zero requests can't be put down to a missing template.
  std::dynamic_pointer_cast<Platform::Runtime::IDisposable>(tool)->Dispose();
  Await(tool->OnResourceItemSelected(host->document, Choice("tpl-9")));
  EXPECT_EQ(Sprites(), before);
  EXPECT_EQ(server.CountRequests("/templates/tpl-9"), 0U);
}

}  // namespace
