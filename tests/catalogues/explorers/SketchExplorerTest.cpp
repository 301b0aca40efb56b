/*
 * Drives a SketchExplorerViewModel against a scripted HTTP server and checks the layers it hands
 * to the editor. The fixture points the configuration at that server, writes a JPEG photo to a
 * temp file and wraps the selection handler so that each hand-off is recorded in groups. A typical
 * test awaits LoadAsync, calls Command to name a source photo, then awaits clicks on style tiles
 * and compares groups with the requests the server saw. The command has to come before the click,
 * because it raises the flag that makes the next click ask for a new sketch. Quick starts take the
 * photo from StartResource instead, and packaged drawings and recents are handed over without any
 * sketch request.
 */
#include "catalogues/explorers/SketchExplorerViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/CanvasSize.h"
#include "editor/document/DxHelper.h"
#include "editor/document/ResourceSettings.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Hasher.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/recents/IRecentItems.h"
#include "tests/support/Pictures.h"

using Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::SketchType;
using Record = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Settings = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

namespace {

constexpr const char* kSketchWord = "sketch-word";

// Sets nothing but the type, so a click made with such a tile shows that the view model picks the
// style from Type alone and needs no preview address.
std::shared_ptr<SketchExplorerViewModel::Model> Tile(SketchType type) {
  auto tile = std::make_shared<SketchExplorerViewModel::Model>();
  tile->Type = type;
  return tile;
}

// Keeps the order in which the settings iterate, so comparing the result with a list checks the
// order of the settings as well as their presence. The record must have settings, since the
// pointer is dereferenced unchecked.
std::vector<std::string> SettingNames(const Record& record) {
  std::vector<std::string> names;
  for (const auto& pair : *record.ResourceInitialSettings) names.push_back(pair.first);
  return names;
}

// The setting holds a shared pointer to a brush. Comparing the colour inside it avoids comparing
// two brushes by identity.
Platform::UI::Color BrushColour(const Record& record, const char* key) {
  return record.ResourceInitialSettings->Item(key).As<std::shared_ptr<Platform::UI::SolidColorBrush>>()->Color();
}

class SketchExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  // The explorer member is already constructed when this runs, so the tests depend on the
  // configuration being read after the Reload below, not while the explorer is built.
  void SetUp() override {
    ExplorerTest::SetUp();
    // The variables have to be set before Reload, which is what makes the new values visible to
    // the code under test.
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", server.BaseUrl());
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_MATTINGKEY", kSketchWord);
    // Just the second style gets a preview address. The load test uses that to tell a configured
    // tile from one without an address.
    folders.SetEnvironment("LUMIVA_CONFIG_CDN_SKETCH2PREVIEW", "https://cdn.test/sketch-2.webp");
    Platform::Storage::AppConfig::Reload();
    // The 1600 by 1200 size returns later as the expected "Size" setting. The encoded bytes are
    // kept so that tests can prove the file on disk was not changed.
    photoBytes = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(1600, 1200), Platform::Imaging::ImageFormat::Jpeg);
    photo = TempFile("layer.jpg", photoBytes);
    // The flag is noted before the recording handler runs, so it is captured even when that
    // handler is told to fail.
    explorer->ItemSelectedHandler = [this](std::shared_ptr<Platform::Runtime::Object> item) {
      flagDuringHandOff.push_back(explorer->DefaultOrRecent());
      return recording(std::move(item));
    };
    server.Handle("GET", "/sketch.png", [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      const auto& png = Lumiva::Testing::EncodedGradient(40, 30, Platform::Imaging::ImageFormat::Png);
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Sketch requests carry a different id in each path, hence the wildcard. A success reply holds
    // no picture, just the address of /sketch.png on the same server, so one sketch costs a
    // request here and a download there.
    server.Handle("*", "/sketch/*", [this](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      if (!sketchRefused) {
        reply.set_content(R"({"status":"success","code":0,"data":{"url":")" + server.BaseUrl() + R"(/sketch.png"}})",
                          "application/json");
        return;
      }
      reply.status = 500;
      reply.set_content(R"({"status":"error","code":3,"message":"refused"})", "application/json");
    });
  }
  // Clearing the variables and reloading keeps this server's address out of the tests that follow.
  void TearDown() override {
    for (const char* name : {"LUMIVA_CONFIG_AISERVICE_BASEURL", "LUMIVA_CONFIG_AISERVICE_MATTINGKEY",
                             "LUMIVA_CONFIG_CDN_SKETCH2PREVIEW"})
      folders.SetEnvironment(name, std::nullopt);
    Platform::Storage::AppConfig::Reload();
    // Write permission comes back before the base class tears down, because some platforms refuse
    // to delete a read-only file. Doing it here also covers a test that stopped early at a failed
    // assertion.
    if (!readOnly.empty()) std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ExplorerTest::TearDown();
  }

  // The editor's sketch command on `file`.
  void Command(std::shared_ptr<Lumiva::IO::VFile> file) {
    // IsSourceImageChange is the part that matters for requests: a successful click lowers it, a
    // refused one leaves it raised, and while it is lowered further clicks reuse the sketch
    // already made.
    explorer->SourceImage(std::move(file));
    explorer->IsCommand(true);
    explorer->IsSourceImageChange(true);
  }
  // The prefix ends in a slash, so the picture download from /sketch.png is not counted. The
  // result is a copy, and a test has to call this again after more clicks.
  std::vector<Lumiva::Testing::RecordedRequest> SketchRequests() const {
    std::vector<Lumiva::Testing::RecordedRequest> sent;
    for (const auto& request : server.Requests())
      if (request.Path.rfind("/sketch/", 0) == 0) sent.push_back(request);
    return sent;
  }
  // Groups are numbered in the order of the hand-offs, and at() turns a missing group or record
  // into an exception instead of undefined behaviour.
  const Record& HandedRecord(std::size_t group, std::size_t record = 0) const {
    return *groups.at(group)->ResourceItems.at(record);
  }

  std::vector<std::uint8_t> photoBytes;
  std::shared_ptr<Lumiva::IO::VFile> photo;
  std::filesystem::path readOnly;
  // Atomic because the server's handler reads it while the test body writes it.
  std::atomic<bool> sketchRefused = false;
  // Gets one entry per hand-off, so comparing it with a one-element vector also proves that there
  // was exactly one.
  std::vector<bool> flagDuringHandOff;
  std::function<Platform::Threading::Task<void>(std::shared_ptr<Platform::Runtime::Object>)> recording = Recording();
  std::shared_ptr<SketchExplorerViewModel> explorer = std::make_shared<SketchExplorerViewModel>();
};

// The recent file gets its type before it is added, and the add is awaited before the load, so the
// list that LoadAsync builds already contains it.
TEST_F(SketchExplorerTest, AnEditorStartListsFiveStylesTheRecentSketchesAndTheFiveDrawings) {
  auto recent = TempFile("recent-sketch.png", Lumiva::Testing::EncodedGradient(8, 8, Platform::Imaging::ImageFormat::Png));
  recent->Type("Sketch");
  Await(Lumiva::AppManager::Recents::IRecentItems::Current()->AddToRecent(recent));
  Await(explorer->LoadAsync());
  ASSERT_NE(explorer->SketchItems(), nullptr);
  std::vector<SketchType> types;
  for (const auto& tile : explorer->SketchItems()->Items()) types.push_back(tile->Type);
  EXPECT_EQ(types, (std::vector<SketchType>{SketchType::Sketch1, SketchType::Sketch2, SketchType::Sketch3,
                                            SketchType::Sketch4, SketchType::Sketch5}));
  // An address the deployment leaves empty leaves the tile without a picture.
  EXPECT_EQ(explorer->SketchItems()->Items()[0]->Url, "");
  EXPECT_EQ(explorer->SketchItems()->Items()[1]->Url, "https://cdn.test/sketch-2.webp");
  ASSERT_NE(explorer->RecentsSketch(), nullptr);
  EXPECT_EQ(explorer->RecentsSketch()->Count(), 1u);
  ASSERT_NE(explorer->DefaultSketches(), nullptr);
  EXPECT_EQ(explorer->DefaultSketches()->Items(), SketchExplorerViewModel::PackagedSketches());
  // The line above compares the list with the view model's own table, which would still match if
  // the table changed. This literal address pins its first entry.
  EXPECT_EQ(explorer->DefaultSketches()->Items().front(), "ms-appx:///Assets/Sketches/sketch-1.svg");
}

TEST_F(SketchExplorerTest, AQuickStartListsSixStylesAndNeitherRecentsNorDrawings) {
  // Has to be set before LoadAsync, which decides from it which lists to build. The lists a quick
  // start leaves out are null, not empty.
  explorer->IsQuick(true);
  Await(explorer->LoadAsync());
  ASSERT_EQ(explorer->SketchItems()->Count(), 6u);
  EXPECT_EQ(explorer->SketchItems()->Items()[5]->Type, SketchType::Sketch6);
  EXPECT_EQ(explorer->RecentsSketch(), nullptr);
  EXPECT_EQ(explorer->DefaultSketches(), nullptr);
}

// Converts each packaged SVG to a PNG and counts its clearly opaque pixels, so a drawing that
// converts without an error but comes out blank still fails. No load is needed, because the list
// of addresses is static.
TEST_F(SketchExplorerTest, EveryPackagedDrawingIsAPictureTheEngineDraws) {
  for (const auto& address : SketchExplorerViewModel::PackagedSketches()) {
    auto png = Await(Lumiva::Services::Drawing::DxHelper::ConvertSvgToPng(std::make_shared<Lumiva::IO::VFile>(address, "")));
    ASSERT_NE(png, nullptr) << address;
    // The file's bytes are a temporary that lives until the end of this statement. GetPixels is
    // chained on so that decoding happens while the span still points at them.
    const auto pixels = Platform::Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(Lumiva::Testing::ReadBytes(png->FileFullPath())))
                            .GetPixels(Platform::Imaging::BitmapAlphaMode::Premultiplied);
    std::size_t inked = 0;
    // Pixels take four bytes with alpha last, so the alpha of x = 2 is byte 4 * 2 + 3 = 11. The
    // comparison adds 1 for an alpha of 129 or more and 0 otherwise.
    for (std::uint32_t y = 0; y < pixels.Height(); ++y)
      for (std::uint32_t x = 0; x < pixels.Width(); ++x) inked += pixels.Row(y)[4 * x + 3] > 128;
    EXPECT_GT(inked, 500u) << address;
  }
}

// Two clicks after one command share a sketch, and a second command on the same photo brings a
// second request. The flag decides this, not a comparison of photos.
TEST_F(SketchExplorerTest, OneCommandSendsOneSignedRequestForAnyNumberOfStyleClicksAndANewCommandAnother) {
  Await(explorer->LoadAsync());
  Command(photo);
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  Await(explorer->ItemSelected(Tile(SketchType::Sketch4)));
  auto sent = SketchRequests();
  ASSERT_EQ(sent.size(), 1u);
  // Cuts the eight characters of "/sketch/" off the path and leaves the id, which is also the
  // first half of the signed text.
  const std::string id = sent[0].Path.substr(std::string("/sketch/").size());
  EXPECT_EQ(id.size(), 36u);
  // The token is the MD5 of the id followed directly by the configured word, in hex. Swapping the
  // two parts or adding a separator would give another digest.
  EXPECT_EQ(sent[0].Header("SketchToken"),
            Platform::Security::Hasher::ComputeHex(Platform::Security::HashAlgorithm::Md5, id + kSketchWord));
  ASSERT_EQ(groups.size(), 2u);
  // The hand-off that brings a new sketch is marked as recent and the reuse is not, so one sketch
  // is not filed twice.
  EXPECT_TRUE(HandedRecord(0).IsRecent);
  EXPECT_FALSE(HandedRecord(1).IsRecent);
  // Compares pointers: the second click hands over the very same file object, not a second
  // download.
  EXPECT_EQ(HandedRecord(0).ItemVFile, HandedRecord(1).ItemVFile);
  EXPECT_EQ(HandedRecord(0).ItemVFile->Type(), "Sketch");
  EXPECT_FALSE(explorer->IsSourceImageChange());

  // The groups are not cleared, so the next hand-off is number 2.
  Command(photo);
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  sent = SketchRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].Path, sent[0].Path);  // a new photo id
  EXPECT_TRUE(HandedRecord(2).IsRecent);
  // The layer's photo is sent as a reduced copy and never rewritten.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(photo->FileFullPath()), photoBytes);
  EXPECT_FALSE(indicator->IsShown());
}

// Both clicks start before either is awaited, and the later one is awaited first, so the order of
// the groups comes from the view model. Had the second click not waited, it would have found the
// flag still raised and sent a request of its own.
TEST_F(SketchExplorerTest, ClicksThatOverlapRunOneAfterAnotherWithOneRequest) {
  Await(explorer->LoadAsync());
  Command(photo);
  auto first = explorer->ItemSelected(Tile(SketchType::Sketch1));
  auto second = explorer->ItemSelected(Tile(SketchType::Sketch2));
  Await(second);
  Await(first);
  EXPECT_EQ(SketchRequests().size(), 1u);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(HandedRecord(0).AdditionalInfo, "Sketch1");
  EXPECT_EQ(HandedRecord(1).AdditionalInfo, "Sketch2");
}

TEST_F(SketchExplorerTest, AReadOnlyLayerPhotoIsSketchedAndLeftAsItWas) {
  Await(explorer->LoadAsync());
  // Stored before the permissions change, so that TearDown can undo it whatever happens next.
  readOnly = photo->FileFullPath();
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  Command(photo);
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_NE(HandedRecord(0).ItemVFile, nullptr);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(readOnly), photoBytes);
}

// One command serves five clicks, so the rows differ by style alone and not by sketch.
TEST_F(SketchExplorerTest, EachStyleHandsItsLayersWithTheirSettingsInOrder) {
  Await(explorer->LoadAsync());
  Command(photo);
  for (auto type : {SketchType::Sketch1, SketchType::Sketch2, SketchType::Sketch3, SketchType::Sketch4, SketchType::Sketch5})
    Await(explorer->ItemSelected(Tile(type)));
  ASSERT_EQ(groups.size(), 5u);
  const std::vector<std::string> firstOrder = {"BlendingMode", "Line", "IsColor", "LineColorBrush", "BackgroundColorBrush",
                                               "Horizontal", "Size", "Stretch"};
  // Row i describes groups[i], so the rows must stay in the order of the clicks above. The records
  // column counts the layers of a style: two for Sketch3, one for the others.
  const struct {
    SketchType type;
    ResourceItemType kind;
    bool isColor;
    Platform::UI::Color line;
    std::size_t records;
  } rows[] = {{SketchType::Sketch1, ResourceItemType::Sketch, true, Platform::UI::Colors::White(), 1},
              {SketchType::Sketch2, ResourceItemType::Sketch, false, Platform::UI::Colors::Black(), 1},
              {SketchType::Sketch3, ResourceItemType::Sketch, true, Platform::UI::Colors::White(), 2},
              {SketchType::Sketch4, ResourceItemType::Sketch, true, Platform::UI::Colors::White(), 1},
              {SketchType::Sketch5, ResourceItemType::SketchPolygon, false, Platform::UI::Colors::Black(), 1}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(LumivaPro::Editor::ToString(row.type));
    ASSERT_EQ(groups[i]->ResourceItems.size(), row.records);
    const Record& first = HandedRecord(i);
    EXPECT_EQ(first.Type, LumivaPro::Editor::ToolKind::SketchToolModel);
    EXPECT_EQ(first.ResourceItemType, row.kind);
    EXPECT_EQ(first.AdditionalInfo, LumivaPro::Editor::ToString(row.type));
    auto expectedOrder = firstOrder;
    // The position before the end is that of "Stretch", so "Dissolve" lands between "Size" and
    // "Stretch" and the eight expected names become nine.
    if (row.type == SketchType::Sketch5) expectedOrder.insert(expectedOrder.end() - 1, "Dissolve");
    EXPECT_EQ(SettingNames(first), expectedOrder);
    const auto& settings = *first.ResourceInitialSettings;
    EXPECT_EQ(settings.Item("BlendingMode").As<std::string>(), "Normal");
    EXPECT_EQ(settings.Item("Line").As<std::int32_t>(), 15);
    EXPECT_EQ(settings.Item("Horizontal").As<std::int32_t>(), -15);
    EXPECT_EQ(settings.Item("IsColor").As<bool>(), row.isColor);
    EXPECT_EQ(BrushColour(first, "LineColorBrush"), row.line);
    EXPECT_EQ(BrushColour(first, "BackgroundColorBrush"), Platform::UI::Colors::White());
    const auto size = settings.Item("Size").As<LumivaPro::Editor::CanvasSize>();
    // The server's sketch is 40 by 30, so 1600 by 1200 can come from the source photo alone and
    // not from the downloaded picture.
    EXPECT_EQ(size.Width, 1600.0F);
    EXPECT_EQ(size.Height, 1200.0F);
    EXPECT_EQ(settings.Item("Stretch").As<std::string>(), "UniformToFill");
    if (row.type == SketchType::Sketch5) {
      EXPECT_EQ(settings.Item("Dissolve").As<std::int32_t>(), 3);
    }
  }
  // Sketch3's second layer: the same group, its own copy of the sketch, "Horizontal" 15, no size.
  const Record& first = HandedRecord(2, 0);
  const Record& second = HandedRecord(2, 1);
  EXPECT_EQ(second.ResourceGroupId, first.ResourceGroupId);
  EXPECT_EQ(second.AdditionalInfo, "Sketch3");
  EXPECT_EQ(second.ResourceItemType, ResourceItemType::Sketch);
  ASSERT_NE(second.ItemVFile, nullptr);
  // Different paths with equal bytes mean the second layer has a real copy, so a change to one
  // layer's file does not reach the other.
  EXPECT_NE(second.ItemVFile->FileFullPath(), first.ItemVFile->FileFullPath());
  EXPECT_EQ(Lumiva::Testing::ReadBytes(second.ItemVFile->FileFullPath()),
            Lumiva::Testing::ReadBytes(first.ItemVFile->FileFullPath()));
  EXPECT_EQ(second.ResourceInitialSettings->Item("Horizontal").As<std::int32_t>(), 15);
  EXPECT_EQ(SettingNames(second), (std::vector<std::string>{"BlendingMode", "Line", "IsColor", "LineColorBrush",
                                                            "BackgroundColorBrush", "Horizontal", "Stretch"}));
  // Each click is a group of its own.
  EXPECT_FALSE(HandedRecord(0).ResourceGroupId == HandedRecord(1).ResourceGroupId);
}

TEST_F(SketchExplorerTest, ARejectedSketchHandsNothingLogsOnceAndAsksAgainOnTheNextClick) {
  Await(explorer->LoadAsync());
  Command(photo);
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  // Holds the first sketch so that the refused attempt below can be shown to leave it in place.
  const auto kept = explorer->SketchFile();
  ASSERT_NE(kept, nullptr);
  Command(photo);
  sketchRefused = true;
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(explorer->SketchFile(), kept);
  // The flag stays raised after a refusal. That is why the last click of this test asks again
  // without another Command.
  EXPECT_TRUE(explorer->IsSourceImageChange());
  // The request client logs the refused reply itself; the click's failure is logged once.
  LogEntries();
  // Whole entries are compared, so what the request client logs about the refused reply is not
  // counted.
  EXPECT_EQ(std::count(log->records.begin(), log->records.end(), "crash:The AI service gave no sketch of the photo."), 1);
  EXPECT_FALSE(indicator->IsShown());
  sketchRefused = false;
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  // One accepted, one refused and one accepted again make three requests but two groups, so group
  // 1 belongs to the last click.
  EXPECT_EQ(SketchRequests().size(), 3u);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(HandedRecord(1).IsRecent);
}

// No Command is given, so there is neither a photo nor a sketch to use. Await returns normally: a
// style click logs its failure, while drawings and recents throw theirs to the caller.
TEST_F(SketchExplorerTest, AStyleClickBeforeAnySketchIsAClearLoggedErrorAndHandsNothing) {
  Await(explorer->LoadAsync());
  const auto before = LogEntries();
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), before + 1);
  EXPECT_TRUE(SketchRequests().empty());
  EXPECT_FALSE(indicator->IsShown());
}

// The photo comes from the first record of StartResource, and SourceImage is not set. The first
// click therefore makes a sketch but its record has no "Size", and the second click reuses that
// sketch.
TEST_F(SketchExplorerTest, TheFirstRecordCarriesASizeOnlyWhenThereIsASourceImage) {
  explorer->IsQuick(true);
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto start = std::make_shared<Record>();
  start->ItemVFile = photo;
  explorer->StartResource->ResourceItems.push_back(start);
  Await(explorer->LoadAsync());
  Await(explorer->QuickItemSelected(Tile(SketchType::Sketch1)));
  Await(explorer->QuickItemSelected(Tile(SketchType::Sketch6)));
  EXPECT_EQ(SketchRequests().size(), 1u);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_FALSE(HandedRecord(0).ResourceInitialSettings->ContainsKey("Size"));
  EXPECT_EQ(HandedRecord(0).ResourceInitialSettings->Item("Stretch").As<std::string>(), "UniformToFill");
  EXPECT_EQ(HandedRecord(1).ResourceItemType, ResourceItemType::SketchBackground);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(photo->FileFullPath()), photoBytes);
}

TEST_F(SketchExplorerTest, AQuickStartWithoutAStartPhotoLogsAClearErrorAndHandsNothing) {
  explorer->IsQuick(true);
  // The group exists but holds no records, so this covers an empty start resource rather than a
  // null one.
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  Await(explorer->LoadAsync());
  const auto before = LogEntries();
  Await(explorer->QuickItemSelected(Tile(SketchType::Sketch1)));
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), before + 1);
  EXPECT_TRUE(SketchRequests().empty());
}

TEST_F(SketchExplorerTest, APackagedDrawingIsHandedAsTheFirstStyleToScaleWithTheFlagSetOnlyMeanwhile) {
  Await(explorer->LoadAsync());
  // The number in the file name does not choose the style: sketch-3.svg is still handed over as
  // Sketch1.
  Await(explorer->OnDefaultItemSelected("ms-appx:///Assets/Sketches/sketch-3.svg"));
  ASSERT_EQ(groups.size(), 1u);
  const Record& record = HandedRecord(0);
  EXPECT_EQ(record.AdditionalInfo, "Sketch1");
  EXPECT_EQ(record.ResourceItemType, ResourceItemType::Sketch);
  // "IsNeedToScale" stands in for "Stretch" and "Size", which a sketch made from a source photo
  // carries.
  EXPECT_TRUE(record.ResourceInitialSettings->Item("IsNeedToScale").As<bool>());
  EXPECT_FALSE(record.ResourceInitialSettings->ContainsKey("Stretch"));
  EXPECT_FALSE(record.ResourceInitialSettings->ContainsKey("Size"));
  EXPECT_EQ(flagDuringHandOff, std::vector<bool>{true});
  EXPECT_FALSE(explorer->DefaultOrRecent());
  EXPECT_TRUE(SketchRequests().empty());
  // Only the listed drawings.
  EXPECT_THROW(Await(explorer->OnDefaultItemSelected("ms-appx:///Assets/jsons/Categories/Effect.json")),
               Platform::Runtime::ArgumentException);
  // Still one group, so the unlisted address was turned down before anything reached the handler.
  EXPECT_EQ(groups.size(), 1u);
}

// Covers the exception path: the flag was up when the handler was called, and it must come down
// again although the handler threw. A flag left up would mark later hand-offs as drawings or
// recents.
TEST_F(SketchExplorerTest, AFailingHandOffOfADrawingReachesTheCallerWithTheFlagCleared) {
  Await(explorer->LoadAsync());
  handlerFailure = "the editor refused";
  EXPECT_THROW(Await(explorer->OnDefaultItemSelected("ms-appx:///Assets/Sketches/sketch-1.svg")),
               Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(flagDuringHandOff, std::vector<bool>{true});
  EXPECT_FALSE(explorer->DefaultOrRecent());
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(SketchExplorerTest, ARecentSketchIsHandedFromItsKeptCopyAndAGoneOneFailsToTheCaller) {
  auto recent = TempFile("made.png", Lumiva::Testing::EncodedGradient(8, 8, Platform::Imaging::ImageFormat::Png));
  recent->Type("Sketch");
  Await(Lumiva::AppManager::Recents::IRecentItems::Current()->AddToRecent(recent));
  Await(explorer->LoadAsync());
  ASSERT_EQ(explorer->RecentsSketch()->Count(), 1u);
  Await(explorer->ResentItemSelected(explorer->RecentsSketch()->Items()[0]));
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_NE(HandedRecord(0).ItemVFile, nullptr);
  // Compares contents and not paths, because the recents may keep the picture under another name.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(HandedRecord(0).ItemVFile->FileFullPath()),
            Lumiva::Testing::EncodedGradient(8, 8, Platform::Imaging::ImageFormat::Png));
  EXPECT_TRUE(HandedRecord(0).ResourceInitialSettings->Item("IsNeedToScale").As<bool>());
  EXPECT_EQ(flagDuringHandOff, std::vector<bool>{true});

  // Names a picture that does not exist. The failure must reach the caller, with no second group
  // and with the flag and the indicator both down again.
  auto gone = std::make_shared<Lumiva::AppManager::Recents::RecentItemData>();
  gone->ImagePath(std::string("no-such-recent.png"));
  EXPECT_THROW(Await(explorer->ResentItemSelected(gone)), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_FALSE(explorer->DefaultOrRecent());
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(SketchExplorerTest, DisposeForgetsTheSketchAndEmptiesTheLists) {
  Await(explorer->LoadAsync());
  Command(photo);
  Await(explorer->ItemSelected(Tile(SketchType::Sketch1)));
  std::vector<std::string> changed;
  // Subscribed after the load and the click, so the list holds just what Dispose raises.
  explorer->PropertyChanged().add([&](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { changed.push_back(args.PropertyName()); });
  explorer->Dispose();
  EXPECT_EQ(explorer->SketchFile(), nullptr);
  EXPECT_EQ(explorer->SketchItems(), nullptr);
  EXPECT_EQ(explorer->SourceImage(), nullptr);
  EXPECT_EQ(explorer->RecentsSketch(), nullptr);
  // The sketch file and the recents become null as well, but without a notification. The order of
  // the two names is part of the check.
  EXPECT_EQ(changed, (std::vector<std::string>{"SketchItems", "SourceImage"}));
}

}  // namespace
