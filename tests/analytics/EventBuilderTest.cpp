/*
 * Checks which parameters the event builder produces, in which order, and that a scripted run of
 * logged events is stored as the expected rows. The builder is one process-wide object that
 * remembers session ids and the origin between calls, so the order of calls within a test is part
 * of what is tested. Session ids come from the time, so the tests set the clock by hand. The state
 * before any session can only be seen in a fresh process, which one test starts for that purpose.
 */
#include "analytics/Common/EventBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analytics/AnalyticsServices.h"
#include "analytics/Common/KeyConstants.h"
#include "analytics/Data/Event.h"
#include "analytics/Services/LogService.h"
#include "platform/runtime/Package.h"
#include "shell/AppModel.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DispatcherTest.h"

using LumivaPro::ServiceLocator;
using LumivaPro::Analytics::Common::EventBuilder;
using LumivaPro::Analytics::Common::KeyConstants;
using LumivaPro::Analytics::Services::EventParameters;
using LumivaPro::Analytics::Services::ILogService;
using LumivaPro::Analytics::Services::LogService;
using LumivaPro::Managers::LogManager;

namespace {

using Shown = std::vector<std::pair<std::string, std::string>>;

// The parameters as name and text, "(null)" for a missing value.
Shown Show(const EventParameters& parameters) {
  // The result keeps the order of the parameters, so comparing two lists checks order as well as
  // content. An empty string stays "", distinct from a missing value's "(null)".
  Shown shown;
  for (const auto& [key, value] : parameters)
    shown.emplace_back(key, value.IsEmpty() ? "(null)" : value.As<std::string>());
  return shown;
}

class EventBuilderTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Made before the service, whose database path lies in a folder of this name.
    std::filesystem::create_directories(folders.Local() / "Database");
    store = std::make_shared<LogService>("Data Source=Database/logger.db",
                                         std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>());
    // Has to precede the builder calls: a chooser event carries this service's session id as its
    // source_sid.
    Lumiva::Testing::InstallLogService(store);
  }

  // Unix milliseconds; session ids are the rounded seconds.
  void At(std::int64_t ms) { clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))); }

  // Shared by all tests of the process, and nothing here resets it. A test that reads a session id
  // or an origin must first make the call that sets it.
  EventBuilder& builder = *EventBuilder::Instance();
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<LogService> store;
};

// Follows one visit from home through chooser and editor to the tools. Each step's expectation
// depends on the ids left by the steps before it, so lines cannot be reordered or removed singly.
TEST_F(EventBuilderTest, EveryEventHasItsKeysInOrderAndChainsTheSessions) {
  // Read from the running system because it differs between machines; the AppOpen expectation
  // needs it.
  const std::string architecture(Platform::Runtime::ProcessorArchitectureName(
      AppModel::AppModel::CurrentModel()->Info()->Architecture()));
  // 1700000000.4 seconds round down to the id 1700000000.
  At(1700000000400);
  EXPECT_EQ(Show(builder.HomeOpenPC()), (Shown{{"sid", "1700000000"}}));
  // The click reuses the home session's id. It also sets the origin: "Images" gives the "home"
  // seen in the chooser events below.
  EXPECT_EQ(Show(builder.HomeClickPC("Images")), (Shown{{"sid", "1700000000"}, {"item_name", "photo"}}));
  // An exact half goes to the even second: 1700000010.5 becomes 1700000010, not 1700000011.
  At(1700000010500);
  EXPECT_EQ(Show(builder.ChooserOpenPC("images", "Filters")),
            (Shown{{"source_sid", store->SessionId()}, {"origin", "home"}, {"album", "gallery"}, {"sid", "1700000010"}, {"source", "filter"}}));
  // The clock moves on, yet the actions below keep 1700000010: they report the chooser's session
  // and do not start one.
  At(1700000020000);
  // With one argument the menu text fills both item and album; with two, the second gives the
  // album.
  EXPECT_EQ(Show(builder.ChooserActionPC("My Profile")),
            (Shown{{"sid", "1700000010"}, {"origin", "home"}, {"item", "profile"}, {"album", "profile"}}));
  EXPECT_EQ(Show(builder.ChooserActionPC("upload", "My Profile")),
            (Shown{{"sid", "1700000010"}, {"origin", "home"}, {"item", "upload"}, {"album", "profile"}}));
  EXPECT_EQ(Show(builder.ChooserActionPC(std::nullopt)),
            (Shown{{"sid", "1700000010"}, {"origin", "home"}, {"item", "gallery"}, {"album", "gallery"}}));
  // A missing item becomes "gallery" only in the one-argument form. With an album given it stays
  // missing.
  EXPECT_EQ(Show(builder.ChooserActionPC(std::nullopt, "Search")),
            (Shown{{"sid", "1700000010"}, {"origin", "home"}, {"item", "(null)"}, {"album", "search"}}));
  At(1700000030500);
  // The chooser's id becomes source_sid, which links the two sessions, while 1700000030.5 rounds
  // to the even 1700000030 as the new sid. The first argument is read as a menu text, the second
  // as a tool title.
  EXPECT_EQ(Show(builder.EditorOpenPC("My Collections", "Template")),
            (Shown{{"source_sid", "1700000010"}, {"sid", "1700000030"}, {"origin", "template"}, {"source", "collections"}}));
  // The other side of rounding to even: 1700000031.5 goes up to 1700000032.
  At(1700000031500);
  EXPECT_EQ(Show(builder.EditorOpen("browser")), (Shown{{"source", "browser"}, {"uid", "1700000032"}}));
  // Tool events carry the id made by EditorOpen, 1700000032, not the 1700000030 of EditorOpenPC.
  // The tool name is passed on as written, "Filters" and not "filter".
  EXPECT_EQ(Show(builder.ToolOpenPC("Filters")), (Shown{{"sid", "1700000032"}, {"tool", "Filters"}, {"source", "home"}}));
  // An empty tool name is kept, and the same text is repeated as object_id.
  EXPECT_EQ(Show(builder.ToolApplyPC("")),
            (Shown{{"sid", "1700000032"}, {"tool", ""}, {"source", "home"}, {"object_id", ""}}));
  EXPECT_EQ(Show(builder.EditorDone()), (Shown{{"uid", "1700000032"}}));
  EXPECT_EQ(Show(builder.ObjectPrint()), (Shown{{"uid", "1700000032"}}));
  EXPECT_EQ(Show(builder.AppOpen()), (Shown{{"win_architecture", architecture}, {"win_platform", "pc"}}));
  // The missing source is still listed as a parameter here; it disappears only in the stored JSON,
  // as the scripted run shows.
  EXPECT_EQ(Show(builder.AppInstall(std::nullopt)), (Shown{{"source", "(null)"}}));
  EXPECT_EQ(Show(builder.AppRegistrationDone("None", "sign_up")), (Shown{{"provider", "None"}, {"action", "sign_up"}}));

  // Two chooser sessions in a row: the actions carry the second.
  At(1700000040000);
  builder.ChooserOpenPC("Images", "Editor");
  At(1700000041000);
  builder.ChooserOpenPC("Images", "Editor");
  EXPECT_EQ(Show(builder.ChooserActionPC("Next"))[0], (std::pair<std::string, std::string>{"sid", "1700000041"}));
}

TEST_F(EventBuilderTest, ToolTitlesMatchExactlyAndSetTheOrigin) {
  builder.HomeOpenPC();
  struct Case {
    std::optional<std::string> title;
    const char* tool;
    const char* origin;
  };
  // Unknown titles give "photo" and "editor", so the near misses "filters", "Templates" and
  // "Filtres" show that case and spelling count. "Images" also gives "photo" and is told from an
  // unknown title only by its origin "home".
  const Case cases[] = {
      {"Photos", "photo", "editor"},           {"Images", "photo", "home"},
      {"Template", "template", "home"},        {"template", "photo", "editor"},
      {"Polygon", "polygon", "editor"},        {"Magic", "magic", "editor"},
      {"Filters", "filter", "editor"},         {"filters", "photo", "editor"},
      {"Double Exposure", "double_exposure", "editor"}, {"Color Exposure", "color_exposure", "editor"},
      {"Pixel Stretch", "pixel_stretch", "editor"}, {"Sketch", "sketch", "editor"},
      {"CollageTemplate", "collage", "editor"}, {"CollageGrid", "collage", "editor"},
      {"Collage", "photo", "editor"},          {"Templates", "photo", "editor"},
      {"StyleTransfer", "style_transfer", "editor"}, {"Style Transfer", "photo", "editor"},
      {"CanvasEffect", "canvas_effect", "editor"}, {"Canvas Effects", "photo", "editor"},
      {"Editor", "editor", "editor"},          {"", "photo", "editor"},
      {std::nullopt, "photo", "editor"},       {"Filtres", "photo", "editor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.value_or("(null)"));
    // The indexes here rely on the key order checked in the first test: item_name is second in a
    // click, source third in a tool event, origin third in an editor event.
    EXPECT_EQ(Show(builder.HomeClickPC(c.title))[1].second, c.tool);
    // Must follow the click, which sets the origin read here. For "Template" the click reports
    // "template" and the tool event then reports "home".
    EXPECT_EQ(Show(builder.ToolOpenPC("t"))[2].second, c.origin);
    // Here the origin is the tool name made from the title, not the remembered "home" or "editor".
    EXPECT_EQ(Show(builder.EditorOpenPC(std::nullopt, c.title))[2].second, c.tool);
  }
}

TEST_F(EventBuilderTest, MenuTextsMatchInAnyCase) {
  struct Case {
    std::optional<std::string> menu;
    const char* album;
  };
  // Only case is ignored, not spacing: "LINK ( URL)" matches, while "Link (URL)" lacks the inner
  // space and falls back to "gallery". A translated text such as "Mein Profil" falls back too.
  const Case cases[] = {
      {"My Profile", "profile"},     {"MY PROFILE", "profile"},        {"my collections", "collections"},
      {"Link ( URL)", "url"},        {"LINK ( URL)", "url"},            {"Link (URL)", "gallery"},
      {"Images", "gallery"},         {"images", "gallery"},             {"Search", "search"},
      {"NEXT", "next"},              {"Back", "back"},                  {"Upload", "upload"},
      {"", "gallery"},               {std::nullopt, "gallery"},         {"Mein Profil", "gallery"},
  };
  // Only item and album are read, and they depend on the argument alone, so no session has to be
  // started first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu.value_or("(null)"));
    auto action = Show(builder.ChooserActionPC(c.menu));
    EXPECT_EQ(action[2].second, c.album) << "item";
    EXPECT_EQ(action[3].second, c.album) << "album";
  }
}

// The names are spelled out as literals so that a changed constant fails here. ToolApplyPC is the
// odd one: its text is "tool_apply", without the "_pc" ending.
TEST_F(EventBuilderTest, EventNames) {
  const std::pair<std::string_view, const char*> names[] = {
      {KeyConstants::AppOpenPC, "app_open_pc"},       {KeyConstants::AppInstallPC, "app_install_pc"},
      {KeyConstants::AppUpdatePC, "app_update_pc"},   {KeyConstants::HomeOpenPC, "home_open_pc"},
      {KeyConstants::HomeClickPC, "home_click_pc"},   {KeyConstants::RegistrationOpenPC, "registration_open_pc"},
      {KeyConstants::RegistrationDonePC, "registration_done_pc"}, {KeyConstants::EditorOpen, "editor_open"},
      {KeyConstants::EditorDone, "editor_done"},      {KeyConstants::ObjectPrint, "object_print"},
      {KeyConstants::ChooserOpenPC, "chooser_open_pc"}, {KeyConstants::ChooserActionPC, "chooser_action_pc"},
      {KeyConstants::EditorOpenPC, "editor_open_pc"}, {KeyConstants::ToolOpenPC, "tool_open_pc"},
      {KeyConstants::ToolApplyPC, "tool_apply"},
  };
  for (const auto& [constant, name] : names) EXPECT_EQ(constant, name);
}

// The registered log service stores what a visit through the application logs.
TEST_F(EventBuilderTest, AScriptedRunStoresTheExpectedRows) {
  // Replaces the service installed by the fixture. The collection below stays empty, so the log
  // service resolved afterwards is the application's own registration.
  LumivaPro::Analytics::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  ServiceLocator::Configure(services);
  ServiceLocator::DisposeCurrent();
  At(1700000000250);
  auto logService = ServiceLocator::Current()->GetService<ILogService>();
  ASSERT_NE(std::dynamic_pointer_cast<LogService>(logService), nullptr);
  // A second request must give the same object, since the session id and rows are read later
  // through this pointer.
  EXPECT_EQ(ServiceLocator::Current()->GetService<ILogService>(), logService);

  // The arguments are built before the body runs, so an id and its row's timestamp come from the
  // same clock reading. Each call then adds 1001 ms: the third event is at 1700000000250 + 2 *
  // 1001 = 1700000002252, which gives the sid 1700000002.
  auto log = [&](std::string_view name, std::optional<EventParameters> parameters) {
    // Waits until the event is logged before the clock moves, or the timestamp could belong to the
    // next step.
    Await(LogManager::LogEventAsync(std::string(name), std::move(parameters)));
    clock->SetUtcNow(clock->UtcNow() + std::chrono::milliseconds(1001));
  };
  log(KeyConstants::AppOpenPC, builder.AppOpen());
  log(KeyConstants::AppInstallPC, builder.AppInstall(std::nullopt));
  log(KeyConstants::HomeOpenPC, builder.HomeOpenPC());
  log(KeyConstants::HomeClickPC, builder.HomeClickPC("Filters"));
  log(KeyConstants::ChooserOpenPC, builder.ChooserOpenPC("images", "Filters"));
  log(KeyConstants::ChooserActionPC, builder.ChooserActionPC("Images"));
  log(KeyConstants::EditorOpenPC, builder.EditorOpenPC("Images", "Filters"));
  log(KeyConstants::EditorOpen, builder.EditorOpen("browser"));
  log(KeyConstants::ToolOpenPC, builder.ToolOpenPC("Filters"));
  log(KeyConstants::ToolApplyPC, builder.ToolApplyPC("Filters"));
  log(KeyConstants::EditorDone, builder.EditorDone());

  const std::string architecture(Platform::Runtime::ProcessorArchitectureName(
      AppModel::AppModel::CurrentModel()->Info()->Architecture()));
  // The service's session id is not known in advance, so it is read here and inserted into the
  // chooser row.
  const std::string session = logService->SessionId();
  // Listed oldest first. The install event has empty data because its source has no value, and
  // numeric ids are stored as strings while timestamps are numbers.
  const std::vector<std::string> expected = {
      R"({"event_type":"app_open_pc","timestamp":1700000000250,"data":{"win_architecture":")" + architecture + R"(","win_platform":"pc"}})",
      R"({"event_type":"app_install_pc","timestamp":1700000001251,"data":{}})",
      R"({"event_type":"home_open_pc","timestamp":1700000002252,"data":{"sid":"1700000002"}})",
      R"({"event_type":"home_click_pc","timestamp":1700000003253,"data":{"sid":"1700000002","item_name":"filter"}})",
      R"({"event_type":"chooser_open_pc","timestamp":1700000004254,"data":{"source_sid":")" + session +
          R"(","origin":"editor","album":"gallery","sid":"1700000004","source":"filter"}})",
      R"({"event_type":"chooser_action_pc","timestamp":1700000005255,"data":{"sid":"1700000004","origin":"editor","item":"gallery","album":"gallery"}})",
      R"({"event_type":"editor_open_pc","timestamp":1700000006256,"data":{"source_sid":"1700000004","sid":"1700000006","origin":"filter","source":"gallery"}})",
      R"({"event_type":"editor_open","timestamp":1700000007257,"data":{"source":"browser","uid":"1700000007"}})",
      R"({"event_type":"tool_open_pc","timestamp":1700000008258,"data":{"sid":"1700000007","tool":"Filters","source":"editor"}})",
      R"({"event_type":"tool_apply","timestamp":1700000009259,"data":{"sid":"1700000007","tool":"Filters","source":"editor","object_id":"Filters"}})",
      R"({"event_type":"editor_done","timestamp":1700000010260,"data":{"uid":"1700000007"}})",
  };
  auto rows = Await(logService->GetEventsAsync());
  std::vector<std::string> stored;
  // The service returns the newest row first, so the rows are walked backwards to match the
  // expected order.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    EXPECT_EQ((*it)->SessionId(), session);
    stored.push_back((*it)->EventJson().value_or("(null)"));
  }
  EXPECT_EQ(stored, expected);
}

// Run alone in a fresh process by the test below: nothing has started a session yet.
TEST(EventBuilderFreshProcess, BeforeAnySessionTheIdsAreEmpty) {
  // In an ordinary run other tests may already have started sessions in the shared builder, so the
  // checks are skipped there.
  if (!std::getenv("LUMIVA_FRESH_BUILDER")) GTEST_SKIP() << "only as a child process";
  auto& builder = *EventBuilder::Instance();
  EXPECT_EQ(Show(builder.EditorDone()), (Shown{{"uid", ""}}));
  EXPECT_EQ(Show(builder.ObjectPrint()), (Shown{{"uid", ""}}));
  // Menu texts are still translated without a session; only the id and the origin are empty.
  EXPECT_EQ(Show(builder.ChooserActionPC("Search")), (Shown{{"sid", ""}, {"origin", ""}, {"item", "search"}, {"album", "search"}}));
  EXPECT_EQ(Show(builder.ToolOpenPC("T")), (Shown{{"sid", ""}, {"tool", "T"}, {"source", ""}}));
  // This call starts an editor session, so it has to come after the checks for empty ids. Its
  // source_sid is empty because no chooser was opened.
  EXPECT_EQ(Show(builder.EditorOpenPC("Back", "Magic"))[0], (std::pair<std::string, std::string>{"source_sid", ""}));
  // The home id is kept apart from the editor's: it is still empty although EditorOpenPC has just
  // run.
  EXPECT_EQ(Show(builder.HomeClickPC("Editor")), (Shown{{"sid", ""}, {"item_name", "editor"}}));
}

TEST(EventBuilderFreshProcessTest, StartsWithEmptySessions) {
  // The exact test name keeps the child from running this test again and starting further
  // children. A skipped test also exits with 0, so the variable must be the one the child reads,
  // or this would pass without checking anything.
  EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("EventBuilderFreshProcess.BeforeAnySessionTheIdsAreEmpty",
                                                {{"LUMIVA_FRESH_BUILDER", "1"}}),
            0);
}

}  // namespace
