/*
 * Drives the canvas effect, style transfer and person cut-out tools on a document that holds one
 * photo, with a local HTTP server answering as the AI service. SetUp writes the server's address
 * into config.json, reloads the settings and registers explorers the tests can inspect, so a tool
 * has to be created after that. A pick is a group with one item: the tool sends its requests, then
 * writes the outcome back into that same item. The tests compare the item, the sprite counts, the
 * recorded requests and the progress indicator, so a failed pick shows up as state that must not
 * have moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/document/CanvasEffectSpriteViewModel.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/StyleTransferSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/ICanvasEffectExplorer.h"
#include "editor/workspace/IStyleTransferExplorer.h"
#include "editor/workspace/ai/AIToolSources.h"
#include "editor/workspace/tools/CanvasEffectToolModel.h"
#include "editor/workspace/tools/PersonCutOutToolModel.h"
#include "editor/workspace/tools/StyleTransferToolModel.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "tests/support/ConfirmationButtons.h"
#include "tests/support/FileText.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Lumiva::Testing::RecordedRequest;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;

namespace {

// Counts canvas initialisations and keeps what the tool hands over as recent results. An empty
// list after a pick means that the tool never got as far as a finished effect.
class StandInCanvasEffectExplorer : public StandInExplorer, public LumivaPro::Explorers::ICanvasEffectExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  void InitCanvas() override { ++initialised; }
  void AddToRecents(std::shared_ptr<Lumiva::IO::VFile> image, std::vector<std::int32_t> coordinates, float scale) override {
    recents.push_back({std::move(image), std::move(coordinates), scale});
  }
  struct Recent {
    std::shared_ptr<Lumiva::IO::VFile> image;
    std::vector<std::int32_t> coordinates;
    float scale;
  };
  int initialised = 0;
  std::vector<Recent> recents;
};

// Holds the photo id that the tool writes during its explorer setup. The Style helper reads it
// back from here, which ties a picked style to the photo of the current visit.
class StandInStyleExplorer : public StandInExplorer, public LumivaPro::Explorers::IStyleTransferExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  std::string PhotoId() const override { return photoId; }
  void PhotoId(std::string value) override { photoId = std::move(value); }
  std::string photoId;
};

// The AI tools on a real document, against an AI service on 127.0.0.1 that records every request.
class AIToolsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    // Connectivity is forced so that the result does not depend on the machine running the tests;
    // the offline test overrides it again with None.
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
    ServePng("/result.png", Lumiva::Testing::Gradient(300, 200));
    ai.Handle("*", "/v2/face-landmarks/", [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("{}", "application/json"); });
    // Both effect endpoints share one handler, which looks at answerWithResult when the request
    // arrives. A test can therefore go from failure to success without registering anything again.
    for (const char* path : {"/v2/face-collage/", "/v2/styleTransfer/"}) {
      ai.Handle("*", path, [this](const RecordedRequest&, httplib::Response& reply) {
        if (!answerWithResult) {
          reply.status = 400;
          reply.set_content(R"({"status":"failed","code":1,"message":"none"})", "application/json");
          return;
        }
        // The four Metadata numbers are expected back unchanged in the picked item's Coordinates,
        // and the url points at the picture served above.
        reply.set_content(R"({"status":"success","code":0,"data":{"url":")" + Url("/result.png") +
                              R"(","Metadata":[10,20,300,200]}})",
                          "application/json");
      });
    }
    // Uploads: the path carries the photo id.
    ai.Handle("*", "*", [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("{}", "application/json"); });
    // The base URL is taken from the running server, so the file has to be written for each test
    // and before the reload that reads it.
    Lumiva::Testing::WriteText(folders.Local() / "config.json",
                               R"({"AiService": {"BaseUrl": ")" + ai.BaseUrl() + R"(", "GeneralToken": "token",
                                   "MattingKey": "MATTE"}})");
    Platform::Storage::AppConfig::Reload();
    canvasExplorer = std::make_shared<StandInCanvasEffectExplorer>("CanvasEffectExplorerViewModel");
    styleExplorer = std::make_shared<StandInStyleExplorer>("StyleTransferExplorerViewModel");
    // The factory hands out the fixture's own object on each request, so what the tool does to its
    // explorer can be read through canvasExplorer.
    LumivaPro::Explorers::ExplorerRegistry::Register("CanvasEffectExplorerViewModel", [this](const auto&) {
      return std::static_pointer_cast<LumivaPro::Explorers::ItemExplorerViewModelBase>(canvasExplorer);
    });
    LumivaPro::Explorers::ExplorerRegistry::Register("StyleTransferExplorerViewModel", [this](const auto&) {
      return std::static_pointer_cast<LumivaPro::Explorers::ItemExplorerViewModelBase>(styleExplorer);
    });
    UseWorkspaceTools();
    ImageSpriteViewModel::RegisterKind();
    CanvasEffectSpriteViewModel::RegisterKind();
    StyleTransferSpriteViewModel::RegisterKind();
    // After the stand-ins: the tools' own explorers.
    LumivaPro::Explorers::ExplorerRegistry::Register("CanvasEffectExplorerViewModel", [this](const auto&) {
      return std::static_pointer_cast<LumivaPro::Explorers::ItemExplorerViewModelBase>(canvasExplorer);
    });
    LumivaPro::Explorers::ExplorerRegistry::Register("StyleTransferExplorerViewModel", [this](const auto&) {
      return std::static_pointer_cast<LumivaPro::Explorers::ItemExplorerViewModelBase>(styleExplorer);
    });
    // The document already has this photo when a test body starts, which is why the tests compare
    // against a sprite count taken beforehand and not against zero.
    AddPhoto(800, 600, 400, 300);
  }
  void TearDown() override {
    // These sources are set through a static call and not held by the fixture, so they are reset
    // before the base class tears down the rest.
    AIToolSources::Use(nullptr, nullptr);
    WorkspaceTest::TearDown();
  }

  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "/v2/photos/" counts uploads whatever photo id follows. Each comparison adds 0 or 1.
  std::size_t SentTo(const std::string& prefix) const {
    std::size_t count = 0;
    for (const auto& request : ai.Requests()) count += request.Path.rfind(prefix, 0) == 0;
    return count;
  }
  // The null check comes first, so an empty entry adds 0 and is not dereferenced.
  std::size_t SpritesOf(ToolType type) const {
    std::size_t count = 0;
    for (const auto& sprite : *host->document->Sprites()) count += sprite && sprite->SpriteType() == type;
    return count;
  }
  // The group id is set before the item is moved into the group, because the parameter is null
  // afterwards. Callers that want to see what the tool wrote keep their own pointer to the item.
  std::shared_ptr<GroupResource> Pick(std::shared_ptr<ResourceContext> item) {
    auto group = std::make_shared<GroupResource>();
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    group->ResourceItems = {std::move(item)};
    return group;
  }
  // FontSize is used in both directions: it carries the face part in, and after a successful pick
  // it holds the picture's scale. An item that has been picked once can therefore not be reused as
  // a fresh choice.
  std::shared_ptr<ResourceContext> Face(float part) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::CanvasEffect;
    item->ItemVFile = WritePicture("face.png", Lumiva::Testing::Gradient(1200, 800));
    item->FontSize = part;
    return item;
  }
  // The photo id is copied at the time of the call, so the tool's explorer must be set up first;
  // otherwise SvgPath gets whatever id was there before.
  std::shared_ptr<ResourceContext> Style(std::optional<std::string> text = std::nullopt) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::StyleTransfer;
    item->ItemVFile = WritePicture("mine.png", Lumiva::Testing::Gradient(800, 600));
    item->SvgPath = styleExplorer->photoId;
    item->AdditionalInfo = "https://styles.example/wave.jpg";
    item->Text = std::move(text);
    return item;
  }
  // Setting up the explorer is part of creating a tool here: it initialises the canvas for canvas
  // effects and issues the photo id for styles.
  template <class Tool>
  std::shared_ptr<Tool> SetUpTool() {
    auto tool = std::make_shared<Tool>();
    tool->SetupItemsExplorer(nullptr);
    return tool;
  }

  Lumiva::Testing::HttpTestServer ai;
  std::shared_ptr<StandInCanvasEffectExplorer> canvasExplorer;
  std::shared_ptr<StandInStyleExplorer> styleExplorer;
  // Read by the server's handler for each effect request. The tests change it only between picks
  // that have finished, so one pick sees a single answer.
  bool answerWithResult = true;
};

}  // namespace

// Three picks in a row: the first uploads the photo and makes the sprite, the second reuses both,
// and the third replays a stored result without the network.
TEST_F(AIToolsTest, ACanvasEffectIsMadeOnceAndRestyledAndARecentSendsNothing) {
  auto tool = SetUpTool<CanvasEffectToolModel>();
  EXPECT_EQ(canvasExplorer->initialised, 1);
  auto first = Face(3.5F);
  Await(tool->OnResourceItemSelected(host->document, Pick(first)));
  EXPECT_EQ(SpritesOf(ToolType::CanvasEffect), 1u);
  // The face picture is 1200 pixels wide, and 1024 / 1200 is about 0.853. Exact comparison works
  // because the expected value is the same single-precision division.
  EXPECT_EQ(first->FontSize, 1024.0F / 1200.0F) << "the scale goes out in FontSize";
  ASSERT_NE(first->Coordinates, nullptr);
  EXPECT_EQ(*first->Coordinates, (std::vector<std::int32_t>{10, 20, 300, 200}));
  EXPECT_EQ(first->LayerItemTitle, Lookup("windows_canvas_effects"));
  ASSERT_EQ(canvasExplorer->recents.size(), 1u);
  EXPECT_FALSE(indicator->IsShown());

  Await(tool->OnResourceItemSelected(host->document, Pick(Face(1))));
  EXPECT_EQ(SpritesOf(ToolType::CanvasEffect), 1u) << "the second collage restyles the sprite";
  // Two collages but a single upload: the second pick relies on the photo that the first one
  // already sent.
  EXPECT_EQ(SentTo("/v2/photos/"), 1u);
  EXPECT_EQ(SentTo("/v2/face-collage/"), 2u);

  // The request count is taken before the recent pick, since the first two picks have already left
  // entries in the list.
  const auto sent = ai.Requests().size();
  // A recent item has to bring everything the service would have returned: the scale, the effect
  // picture and the coordinates. AdditionalInfo marks it as recent.
  auto recent = Face(0);
  recent->AdditionalInfo = "recent";
  recent->FontSize = first->FontSize;
  recent->EffectVfile = first->EffectVfile;
  recent->Coordinates = first->Coordinates;
  Await(tool->OnResourceItemSelected(host->document, Pick(recent)));
  EXPECT_EQ(ai.Requests().size(), sent) << "a recent result sends nothing";
  EXPECT_EQ(SpritesOf(ToolType::CanvasEffect), 1u);
}

// With no earlier sprite to restyle, the stored picture and coordinates alone must be enough to
// create one.
TEST_F(AIToolsTest, ARecentResultMakesTheSpriteWhenThereIsNone) {
  auto tool = SetUpTool<CanvasEffectToolModel>();
  auto recent = Face(0);
  recent->AdditionalInfo = "recent";
  recent->FontSize = 1.0F;
  recent->EffectVfile = WritePicture("collage.png", Lumiva::Testing::Gradient(300, 200));
  recent->Coordinates = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 0, 300, 200});
  Await(tool->OnResourceItemSelected(host->document, Pick(recent)));
  EXPECT_EQ(SpritesOf(ToolType::CanvasEffect), 1u);
  EXPECT_TRUE(ai.Requests().empty());
}

TEST_F(AIToolsTest, BadFacePartsAndFailuresLeaveTheDocumentAndNoIndicator) {
  auto tool = SetUpTool<CanvasEffectToolModel>();
  const auto sprites = host->document->Sprites()->Count();
  // Part 7 is refused before the upload as well, so the request list stays empty and not just the
  // collage count.
  EXPECT_THROW(Await(tool->OnResourceItemSelected(host->document, Pick(Face(7)))), Platform::Runtime::ArgumentException);
  EXPECT_TRUE(ai.Requests().empty()) << "nothing is sent for a face part that does not exist";

  // From here the service replies with status 400, so this pick fails after the tool has started
  // its work, unlike the refused face part above.
  answerWithResult = false;
  EXPECT_ANY_THROW(Await(tool->OnResourceItemSelected(host->document, Pick(Face(2)))));
  EXPECT_FALSE(indicator->IsShown()) << "the indicator is dismissed after a failure";
  EXPECT_EQ(host->document->Sprites()->Count(), sprites);
  EXPECT_TRUE(canvasExplorer->recents.empty());
}

// The tool is disposed between starting the pick and waiting for it, so the pick is still pending
// when its scope ends. Waiting must then end with an exception, and the document must not gain a
// late sprite.
TEST_F(AIToolsTest, AReplyAfterTheScopeEndedChangesNothing) {
  auto tool = SetUpTool<CanvasEffectToolModel>();
  const auto sprites = host->document->Sprites()->Count();
  auto picking = tool->OnResourceItemSelected(host->document, Pick(Face(4)));
  tool->Dispose();
  EXPECT_ANY_THROW(Await(picking));
  EXPECT_EQ(host->document->Sprites()->Count(), sprites);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(AIToolsTest, StylesMakeOneSpriteAndAMissingImageChangesNothing) {
  auto tool = SetUpTool<StyleTransferToolModel>();
  // 36 characters is the length of a GUID in text form: 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(styleExplorer->photoId.size(), 36u) << "a new photo id for the visit";
  const auto sprites = host->document->Sprites()->Count();
  answerWithResult = false;
  EXPECT_THROW(Await(tool->OnResourceItemSelected(host->document, Pick(Style()))),
               Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(host->document->Sprites()->Count(), sprites);
  EXPECT_FALSE(indicator->IsShown());

  answerWithResult = true;
  auto first = Style();
  Await(tool->OnResourceItemSelected(host->document, Pick(first)));
  EXPECT_EQ(first->LayerItemTitle, Lookup("windows_style_transfer"));
  Await(tool->OnResourceItemSelected(host->document, Pick(Style())));
  EXPECT_EQ(SpritesOf(ToolType::StyleTransfer), 1u) << "the second style restyles the sprite";
  // One upload covers all three picks, including the one that failed: the later picks do not send
  // the photo again.
  EXPECT_EQ(SentTo("/v2/photos/"), 1u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(AIToolsTest, OfflineTheCutOutAsksOnlyTheNetworkQuestionAndSendsNothing) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  Lumiva::Testing::MessageDialogReader messages(window);
  auto tool = std::make_shared<PersonCutOutToolModel>();
  EXPECT_TRUE(tool->IsToogle());
  // Start cannot be awaited yet, because it stays pending until the question is answered. The
  // dispatcher runs first so that the question opens, then the button is pressed, and only then is
  // the task awaited.
  auto starting = tool->Start(host);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(Lumiva::Testing::OpenConfirmation().has_value());
  Lumiva::Testing::PressConfirmationButton(Lumiva::Testing::ConfirmationButton::Confirm);
  Await(starting);
  EXPECT_TRUE(ai.Requests().empty());
  EXPECT_TRUE(messages.Texts().empty());
  // Zero times shown is stricter than not being visible now: the indicator must not even have
  // flashed up before the question.
  EXPECT_EQ(indicator->TimesShown(), 0);
}

TEST_F(AIToolsTest, AFailingCutOutIsLoggedOnceAndToldAndLeavesNoIndicator) {
  host->plugins = std::make_shared<PluginTools>();
  Lumiva::Testing::MessageDialogReader messages(window);
  // Without this handler the catch-all from SetUp would answer the matting call with an empty but
  // successful reply.
  ai.Handle("*", "/matting/*", [](const RecordedRequest&, httplib::Response& reply) {
    reply.status = 500;
    reply.set_content("{}", "application/json");
  });
  auto tool = std::make_shared<PersonCutOutToolModel>();
  // Awaiting does not throw here. The cut-out deals with its failure itself through the log and a
  // message, whereas the effect and style picks pass theirs on to the caller.
  Await(tool->Start(host));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(indicator->IsShown());
  // The request client logs the refused reply itself; the tool's failure is logged once.
  EXPECT_EQ(std::count(log->records.begin(), log->records.end(), "crash:photo is null"), 1);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
  while (messages.Close()) dispatcher->RunUntilIdle();
}
