/*
 * Tests the template tile on its own, without the start screen's view model around it. An entry
 * with an id goes into CreateContext, the tile fetches the template from the test server,
 * downloads its pictures and returns an editor context, or null when any step fails. The base
 * fixture serves the pictures and the template replies, while the tests look at the context, the
 * requests made, the log and the indicator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/TemplateContext.h"
#include "foundation/LumivaConst.h"
#include "network/records/Template.h"
#include "start/landing/LandingTemplateElement.h"
#include "tests/start/LandingTesting.h"

using Lumiva::Testing::LandingTest;
using Lumiva::ViewModels::Landing::LandingTemplateElement;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;
using Platform::Runtime::Value;

namespace {

class LandingTemplateElementTest : public LandingTest {
 protected:
  using Context = LandingTemplateElement::Context;

  static std::shared_ptr<LumivaPro::Network::Template> Entry(std::optional<std::string> id) {
    auto entry = std::make_shared<LumivaPro::Network::Template>();
    entry->Id = std::move(id);
    return entry;
  }
  // Waits for the whole creation, so a test can assert right after it without running the
  // dispatcher itself.
  Context Start(Value item) { return Await(tile->CreateContext(std::move(item))); }

  // A member initializer runs when the fixture is constructed, which is before SetUp, so the tile
  // needs services to exist by then.
  std::shared_ptr<LandingTemplateElement> tile = std::make_shared<LandingTemplateElement>(services);
};

}  // namespace

TEST_F(LandingTemplateElementTest, TheTileShowsItselfAndOpensNoChooser) {
  EXPECT_EQ(tile->LandingItemInfo()->Title(), "Templates");
  EXPECT_EQ(tile->LandingItemInfo()->Thumbnail(), "TIconPhoto");
  EXPECT_EQ(tile->ChooserItemExplorer(), nullptr);
  EXPECT_EQ(tile->SelectedPhotosMinCount(), 1);
  EXPECT_EQ(tile->SelectedPhotosMaxCount(), 1);
}

TEST_F(LandingTemplateElementTest, ATemplateGivesItsWholePixelCanvasFirstThenBackgroundCellsAndObjects) {
  // Fractional sides are cut, not rounded: 1080.6 gives a width of 1080 and 1920.2 a height of
  // 1920.
  ServeTemplate("tpl-1", 200, TemplateJson("1080.6", "1920.2"));
  auto context = Start(Entry("tpl-1"));
  ASSERT_NE(context, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::EditorStartedContext::Contexts::TemplateContext>(context), nullptr);
  EXPECT_EQ(context->SelectedToolType(), ToolKind::CanvasToolModel);
  EXPECT_EQ(context->StartType(), LumivaPro::EditorStartedContext::Contexts::StartType::Template);
  const auto& frame = context->ResourceContext();
  EXPECT_EQ(frame->Width, 1080);
  EXPECT_EQ(frame->Height, 1920);
  ASSERT_TRUE(frame->Items.has_value());
  // The order of the items matters: the canvas comes first, then the background as a photo, the
  // collage cell and the sticker.
  std::vector<ResourceItemType> kinds;
  for (const auto& resource : *frame->Items) kinds.push_back(resource->ResourceItemType);
  EXPECT_EQ(kinds, (std::vector<ResourceItemType>{ResourceItemType::Canvas, ResourceItemType::Photo,
                                                  ResourceItemType::CollageImage, ResourceItemType::Sticker}));
  const auto& canvas = frame->Items->front();
  EXPECT_EQ(canvas->LayerItemTitle, "Canvas");
  EXPECT_EQ(canvas->Type, ToolKind::CanvasToolModel);
  EXPECT_FALSE(canvas->ResourceGroupId.IsEmpty());
  // The canvas picture is the 2048 x 2048 one whatever the board's size, and its stretch setting
  // makes it fill the 1080 x 1920 frame.
  EXPECT_EQ(canvas->ItemVFile->FilePath(), Lumiva::LumivaConst::GetCanvasFileUri(2048, 2048)->FilePath());
  EXPECT_EQ(SettingsText(canvas), "Stretch=text UniformToFill");
  EXPECT_EQ(server.CountRequests("/templates/tpl-1"), 1U);
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LandingTemplateElementTest, TheIdGoesIntoTheAddressAsOneEscapedSegment) {
  ServeTemplate("a/b", 200, TemplateJson("100", "100"));
  EXPECT_NE(Start(Entry("a/b")), nullptr);
  std::vector<std::string> targets;
  for (const auto& request : server.Requests())
    if (request.Path.rfind("/templates/", 0) == 0) targets.push_back(request.Target);
  // Compares the raw target because it keeps the escape. The handler is registered with a plain
  // slash, so a successful reply alone would not show how the id was sent.
  EXPECT_EQ(targets, std::vector<std::string>{"/templates/a%2Fb"});
}

TEST_F(LandingTemplateElementTest, AnythingButATemplateEntryGivesNoneAndShowsNothing) {
  const File photo = Photo("p.jpg", 64, 48);
  // The plain string holds a usable id and is still refused, since only a template entry counts.
  // The refusal comes before the indicator is shown or a request is made.
  for (const Value& item : {Value(), Value(ListOf({photo})), Value(std::string("tpl-1")), Value(photo)}) {
    SCOPED_TRACE(item.TypeName());
    EXPECT_EQ(Start(item), nullptr);
  }
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_TRUE(server.Requests().empty());
}

// The fetch logs its own failures (an error status, an unreadable reply); the tile logs the rest.
TEST_F(LandingTemplateElementTest, EveryFailureGivesNoneLoggedOnceAndTheIndicatorGoes) {
  struct Case {
    std::string name;
    std::optional<std::string> id;
    int status;
    std::string body;
  };
  const std::string missingFile = TemplateJson("100", "100");
  // Swaps one file name for another of the same eight characters, so only the sticker's address
  // changes. No picture is served under it, and the single failed download must fail the whole
  // template.
  std::string brokenDownload = missingFile;
  brokenDownload.replace(brokenDownload.find("star.png"), 8, "none.png");
  const std::vector<Case> cases = {
      {"server error", "tpl-1", 500, TemplateJson("100", "100")},
      {"unknown id", "tpl-2", 404, "{}"},
      {"no id", std::nullopt, 200, TemplateJson("100", "100")},
      {"empty id", "", 200, TemplateJson("100", "100")},
      {"not a template reply", "tpl-3", 200, "[1,2"},
      {"no actions", "tpl-4", 200, R"({"_id":"tpl-4","data":{"status":"ok","data":{"actions":[]}}})"},
      {"no data", "tpl-5", 200, R"({"_id":"tpl-5"})"},
      {"no board size", "tpl-6", 200,
       R"({"_id":"tpl-6","data":{"status":"ok","data":{"actions":[{"type":"collage","added_objects":[]}]}}})"},
      {"a download fails", "tpl-7", 200, brokenDownload},
      {"side 0", "tpl-8", 200, TemplateJson("0", "100")},
      {"side -5", "tpl-9", 200, TemplateJson("100", "-5")},
      {"side 100000", "tpl-10", 200, TemplateJson("100000", "100")},
      {"side below a pixel", "tpl-11", 200, TemplateJson("0.5", "100")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without an id there is no address to serve. Such a case must still show the indicator once
    // and add one log entry.
    if (c.id) ServeTemplate(*c.id, c.status, c.body);
    const auto logged = Logged();
    const int shown = indicator->TimesShown();
    EXPECT_EQ(Start(Entry(c.id)), nullptr);
    EXPECT_EQ(Logged(), logged + 1);
    EXPECT_EQ(indicator->TimesShown(), shown + 1);
    EXPECT_FALSE(indicator->IsShown());
  }
}

// The fraction is cut before the limits apply, so 16384.9 passes as 16384 while 0.99 becomes 0 and
// is refused.
TEST_F(LandingTemplateElementTest, ABoardSideIsAFiniteWholeNumberFromOneTo16384) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    float side;
    std::optional<std::uint32_t> whole;
  };
  // 4.3e9 is above the largest 32-bit unsigned value, 4,294,967,295, and converting such a float,
  // a NaN or an infinity is undefined in C++. These cases therefore need a check before the
  // conversion. NaN also fails every ordered comparison, so testing only for "too small" or "too
  // large" would let it through.
  for (const Case& c : {Case{1080.6F, 1080U}, Case{1.0F, 1U}, Case{1.9F, 1U}, Case{16384.9F, 16384U},
                        Case{0.99F, std::nullopt}, Case{0, std::nullopt}, Case{-5, std::nullopt},
                        Case{16385, std::nullopt}, Case{100000, std::nullopt}, Case{4.3e9F, std::nullopt},
                        Case{nan, std::nullopt}, Case{infinity, std::nullopt}, Case{-infinity, std::nullopt}}) {
    EXPECT_EQ(LandingTemplateElement::BoardSide(c.side), c.whole) << c.side;
  }
}
