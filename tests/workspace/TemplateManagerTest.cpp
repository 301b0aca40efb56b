/*
 * Runs template JSON through the manager and checks the layer records that come out. Each test
 * takes a fresh template from a fixture file, usually alters one part, and awaits the parse, which
 * downloads pictures from a local test server and looks up catalogue items there. Records come in
 * a set order: the background, the collage cells, then the added objects. A template without a
 * first action gives no result, while a faulty part ends the parse with an error naming its place.
 * The last test checks how type names lead to builders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/FactoryResource.h"
#include "editor/workspace/TemplateManager.h"
#include "editor/workspace/TextResourceBuilder.h"
#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "network/records/TemplateItem.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/globalization/NumberText.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/net/WebException.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/core/Color.h"
#include "shell/ServiceLocator.h"
#include "start/ResourceDownloader.h"
#include "tests/network/NetworkTesting.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/SourceTree.h"

using Lumiva::AppManager::ResourceDownloader;
using Lumiva::Testing::RecordedRequest;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;
using LumivaPro::Network::IGeneralDownloader;
using LumivaPro::Network::TemplateItem;
using LumivaPro::TemplatesResourceParser::FactoryResource;
using LumivaPro::TemplatesResourceParser::TemplateManager;
using LumivaPro::TemplatesResourceParser::TextResourceBuilder;
using Platform::Runtime::InvalidOperationException;

namespace {

using Record = TemplateManager::Record;
using Records = std::vector<Record>;

// Fixture templates name their files at "{server}", the test server of the run.
std::string FixtureText(const std::string& name, const std::string& server) {
  auto text = Lumiva::Testing::ReadText(Lumiva::Testing::SourcePath("tests/workspace/fixtures/templates.json"));
  auto document = Platform::Json::Document::Parse(text);
  auto member = document.Root().Find(name);
  // Find gives nothing for an unknown name. The failure is recorded and empty text returned, so
  // the caller's parse then fails too and the cause is already in the log.
  if (!member) {
    ADD_FAILURE() << "no fixture " << name;
    return {};
  }
  std::string json = member->ToJson();
  // 8 is the length of "{server}". The search goes on from where the address was put in, so the
  // address itself must not contain the marker, or the loop would not end.
  for (auto at = json.find("{server}"); at != std::string::npos; at = json.find("{server}", at))
    json.replace(at, 8, server);
  return json;
}

// A setting as "<kind> <value>", so that a table states its type as well as its value.
std::string Shown(const Platform::Runtime::Value& value) {
  // Emptiness is tested first, then one type after another. The type prefix matters: an opacity of
  // 1 held as a float reads "float 1", and the same number held as an integer reads "int 1", so a
  // changed type fails a comparison. Numbers use the invariant form to keep the tables independent
  // of the user's culture.
  if (value.IsEmpty()) return "null";
  if (auto f = value.TryGet<float>()) return "float " + Platform::Globalization::InvariantNumberText(*f);
  if (auto i = value.TryGet<std::int32_t>()) return "int " + std::to_string(*i);
  if (auto b = value.TryGet<bool>()) return *b ? "bool true" : "bool false";
  if (auto s = value.TryGet<std::string>()) return "text " + *s;
  if (auto c = value.TryGet<Platform::UI::Color>()) return "colour " + c->ToString();
  if (auto p = value.TryGet<LumivaPro::Network::Position>()) {
    return "position " + Platform::Globalization::InvariantNumberText(p->X) + "," +
           Platform::Globalization::InvariantNumberText(p->Y);
  }
  // A type not handled above still gives text, so the comparison fails with the type's name in the
  // message.
  return "unexpected " + value.TypeName();
}

// The entries keep the order in which the settings are walked. Tests compare whole lists and also
// pick entries by position, so the order in which a builder adds its settings is part of what is
// checked.
std::vector<std::string> SettingsOf(const Record& record) {
  std::vector<std::string> shown;
  if (!record->ResourceInitialSettings) return shown;
  for (const auto& [key, value] : *record->ResourceInitialSettings) shown.push_back(key + "=" + Shown(value));
  return shown;
}

std::vector<std::string> TitlesOf(const Records& records) {
  std::vector<std::string> titles;
  // A record without a title stays visible as "(none)" instead of shortening the list.
  for (const auto& record : records) titles.push_back(record->LayerItemTitle.value_or("(none)"));
  return titles;
}

// What a record says, less its random group id and the place of its downloaded file.
std::string Snapshot(const Record& record) {
  // Optional parts turn into empty text between the bars, so the fields keep their places and two
  // snapshots can be compared as plain strings. The layer's own text is not part of it.
  std::string text = record->LayerItemTitle.value_or("") + "|" + std::to_string(static_cast<int>(record->ResourceItemType)) +
                     "|" + (record->Type ? LumivaPro::Editor::ToString(*record->Type) : "") + "|" +
                     record->FontPath.value_or("") + "|" + Platform::Globalization::InvariantNumberText(record->FontSize) +
                     "|" + (record->IsSvg ? "svg" : "");
  for (const auto& setting : SettingsOf(record)) text += "|" + setting;
  return text;
}

// The user's culture for number texts, put back afterwards.
class UserCulture {
 public:
  // The override is global, so it is tied to the object's lifetime: an assertion that leaves the
  // test early still ends it.
  explicit UserCulture(const std::string& name) {
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(name);
  }
  ~UserCulture() { Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(""); }
};

// Sets up a server with the pictures and catalogue items that the full template refers to, plus
// helpers to alter a template, parse it and inspect the result.
class TemplateManagerTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // The downloader is published as the shared one, through which the parse fetches its files;
    // without it the parse fails, as a later test shows. The fixture keeps its own pointer so that
    // a test can look into the disk cache.
    downloader = std::make_shared<ResourceDownloader>();
    IGeneralDownloader::Shared(downloader);
    // Each body contains its file's name, so comparing a record's content also tells which address
    // was downloaded.
    for (const std::string name : {"background.jpg", "cell-a.png", "cell-b.png", "star.png", "heart.svg", "photo.jpg"})
      ServeFile("/files/" + name, "bytes of " + name);
    ServeItem("font-7", 200, R"({"status":"success","response":{"id":7,"url":"{server}/fonts/b.ttf"}})");
    // The query after ".svg" is deliberate: the sticker must still be recognised as SVG, and the
    // server still answers for the plain path.
    ServeItem("st-9", 200, R"({"status":"success","response":{"id":9,"url":"{server}/files/heart.svg?x=1"}})");
  }

  void ServeFile(const std::string& path, std::string body) {
    // The handler runs after this method has returned, so it holds its own copy of the body.
    server.Handle("GET", path, [body](const RecordedRequest&, httplib::Response& reply) {
      reply.set_content(body, "application/octet-stream");
    });
  }

  // A catalogue item of the backend, answered with `status` whatever it holds.
  void ServeItem(const std::string& id, int status, std::string body) {
    auto at = body.find("{server}");
    while (at != std::string::npos) {
      body.replace(at, 8, server.BaseUrl());
      at = body.find("{server}", at);
    }
    // The path starts at the server's root: the backend is configured with an address ending in
    // "/api/", yet item requests go to "/shop/" without that part.
    server.Handle("GET", "/shop/package_autumn_templates/items/" + id,
                  [status, body](const RecordedRequest&, httplib::Response& reply) {
                    reply.status = status;
                    reply.set_content(body, "application/json");
                  });
  }

  TemplateItem Template(const std::string& name = "full") {
    // The fixture is read anew on each call, so changes made for one table row cannot reach the
    // next. A failed read is reported, and an empty template stands in for it.
    auto read = Platform::Json::Deserialize<TemplateItem>(FixtureText(name, server.BaseUrl()));
    EXPECT_TRUE(read.has_value());
    return read.value_or(TemplateItem{});
  }

  // Gives a reference into the item, so changes through it alter the template to be parsed. The
  // levels on the way are dereferenced unchecked; use it only while they are present.
  static LumivaPro::Network::Actions& FirstAction(TemplateItem& item) { return *item.Data->TemplateData->Actions.at(0); }
  // In the full template, objects 0 and 1 are texts, 2 and 3 stickers, and 4 a photo. With the
  // background and two cells in front, object i becomes record i + 3, so object 1 is checked at
  // record 4.
  static LumivaPro::Network::AddedObjects& Object(TemplateItem& item, std::size_t i) {
    return FirstAction(item).AddedObjects.at(i);
  }
  static LumivaPro::Network::CollageImages& Cell(TemplateItem& item, std::size_t i) {
    return FirstAction(item).Collage->CollageImages.at(i);
  }

  // An empty optional means there was no first action to parse, which differs from an empty list.
  // An error raised during the parse comes out of this call.
  std::optional<Records> Parse(TemplateItem item) {
    auto manager = std::make_shared<TemplateManager>(std::move(item));
    return Await(manager->GetTemplateData());
  }

  std::size_t FileDownloads() const {
    std::size_t count = 0;
    // Finding the prefix at position 0 means that the path starts with it, so pictures are
    // counted, but catalogue lookups under "/shop/" are not.
    for (const auto& request : server.Requests()) count += request.Path.rfind("/files/", 0) == 0 ? 1 : 0;
    return count;
  }

  std::string Body(const Record& record) const {
    return record->ItemVFile ? Lumiva::Testing::ReadText(record->ItemVFile->FileFullPath()) : "(no file)";
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  // Declared after the folders and the server because its initialiser uses both; members are built
  // in this order and destroyed in reverse, so the backend setting goes before the server it
  // points to.
  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl() + "/api/"};
  std::shared_ptr<ResourceDownloader> downloader;
};

// A row of the expected result; the body shows which file was fetched, or "(no file)" for a text.
struct ExpectedRecord {
  std::string title;
  ResourceItemType kind;
  ToolKind tool;
  std::string body;
  std::vector<std::string> settings;
};

}  // namespace

TEST_F(TemplateManagerTest, AFullTemplateGivesBackgroundCellsAndObjectsInOrderWithTheirSettings) {
  using enum ResourceItemType;
  // Photo titles count from 1 and the background takes the first number, so the photo object is
  // "Photos 2". Sticker titles also start at 1, while cells and texts start at 0. Value types
  // differ by layer: a text's colour is a colour value, a sticker's stays text. Mirror settings
  // and a text's shadow and stroke colours appear just in some rows, so they are absent and not
  // false or empty when the template does not ask for them.
  const std::vector<ExpectedRecord> expected = {
      {"Photos 1", Photo, ToolKind::PhotoToolModel, "bytes of background.jpg", {"Stretch=text UniformToFill"}},
      {"Collage 0", CollageImage, ToolKind::PhotoToolModel, "bytes of cell-a.png",
       {"BlendingMode=text Normal", "Opacity=float 0.75", "Rotate=float 90",
        "TemplateCollagePath=text M540 0 L1080 0 L1080 1350 Z", "Translation=position 0.25,1.5",
        "TemplateCollageRadius=float 12.5", "CollageBorderThickness=float 4", "MirrorHorizontal=bool true"}},
      {"Collage 1", CollageImage, ToolKind::PhotoToolModel, "bytes of cell-b.png",
       {"BlendingMode=text Multiply", "Opacity=float 1", "Rotate=float 0", "TemplateCollagePath=text M0 0 L540 0 L540 1350 Z",
        "Translation=position 10,20", "TemplateCollageRadius=float 12.5", "CollageBorderThickness=float 4",
        "MirrorVertical=bool true"}},
      {"Text 0", Text, ToolKind::TextToolModel, "(no file)",
       {"BlendingMode=text Screen", "Opacity=float 0.5", "Rotate=float -12.5", "LetterSpacing=float 1.5",
        "LineSpacing=float 0", "Scale=text 0.5 0.25", "Position=text 100.5 200", "ShadowOffset=text 2 -3",
        "ShadowOpacity=int 40", "Color=colour #FFFF8800", "Thickness=float 2.5", "TextAlignment=text center",
        "FillOpacity=int 0", "MirrorHorizontal=bool true", "ShadowColor=colour #FF112233",
        "StrokeColor=colour #FF445566"}},
      {"Text 1", Text, ToolKind::TextToolModel, "(no file)",
       {"BlendingMode=text Normal", "Opacity=float 1", "Rotate=float 0", "LetterSpacing=float 0",
        "LineSpacing=float 1.25", "Scale=text 1 1", "Position=text 0 0", "ShadowOffset=text 0 0", "ShadowOpacity=int 0",
        "Color=colour #FF000000", "Thickness=float 0", "TextAlignment=text left", "FillOpacity=int 0"}},
      {"Sticker 1", Sticker, ToolKind::StickerToolModel, "bytes of star.png",
       {"BlendingMode=text Normal", "Opacity=float 1", "Rotate=float 45", "PositionAndSize=text 10 20 300 150",
        "Color=text #FF0000"}},
      {"Sticker 2", Sticker, ToolKind::StickerToolModel, "bytes of heart.svg",
       {"BlendingMode=text Overlay", "Opacity=float 0.8", "Rotate=float 0", "PositionAndSize=text 0.1 0.2 64 64",
        "MirrorVertical=bool true"}},
      {"Photos 2", Photo, ToolKind::PhotoToolModel, "bytes of photo.jpg",
       {"BlendingMode=text Darken", "Opacity=float 0.9", "Rotate=float 180", "PositionAndSize=text 0.5 1.25 640 480"}},
  };

  auto records = Parse(Template());
  ASSERT_TRUE(records.has_value());
  // Has to stop the test on a mismatch, since the loop reads a record for each expected row.
  ASSERT_EQ(records->size(), expected.size());
  std::vector<Platform::Security::Guid> groups;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& record = (*records)[i];
    const auto& want = expected[i];
    SCOPED_TRACE(want.title);
    EXPECT_EQ(record->LayerItemTitle, want.title);
    EXPECT_EQ(record->ResourceItemType, want.kind);
    EXPECT_EQ(record->Type, want.tool);
    EXPECT_EQ(Body(record), want.body);
    EXPECT_EQ(SettingsOf(record), want.settings);
    EXPECT_NE(record->ResourceGroupId, Platform::Security::Guid::Empty());
    groups.push_back(record->ResourceGroupId);
  }
  // std::unique finds only neighbouring duplicates, hence the sort. It returns the end of the
  // range when nothing was removed, which means that no two ids are equal.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(std::unique(groups.begin(), groups.end()), groups.end()) << "every record has a group of its own";

  // The list checked above has the two texts at 3 and 4 and the stickers at 5 and 6.
  const auto& text0 = (*records)[3];
  EXPECT_EQ(text0->Text, "Hello");
  EXPECT_EQ(text0->FontSize, 28.0F);
  EXPECT_EQ(text0->FontPath, server.BaseUrl() + "/fonts/a.ttf") << "text_resource wins over font_resource";
  EXPECT_EQ((*records)[4]->Text, "Two\nlines");
  EXPECT_EQ((*records)[4]->FontPath, server.BaseUrl() + "/fonts/b.ttf") << "the catalogue item's url";
  EXPECT_FALSE((*records)[5]->IsSvg);
  EXPECT_TRUE((*records)[6]->IsSvg) << "\".svg\" followed by a query";
  EXPECT_EQ((*records)[0]->FontSize, 30.0F);
  EXPECT_EQ(server.CountRequests("/files/not-used.png"), 0u) << "a cell's resource wins over its result_image";
  EXPECT_EQ(server.CountRequests("/fonts/not-used.ttf"), 0u);
  EXPECT_EQ(server.CountRequests("/fonts/a.ttf"), 0u) << "font addresses pass through undownloaded";
}

TEST_F(TemplateManagerTest, ASecondParseDownloadsNothingAndWritesTheSameTextsUnderEveryUserCulture) {
  std::vector<std::string> first;
  {
    UserCulture culture("en-US");
    auto records = Parse(Template());
    ASSERT_TRUE(records.has_value());
    for (const auto& record : *records) first.push_back(Snapshot(record));
  }
  const auto downloads = FileDownloads();
  // One request for each picture: the background, two cells, two stickers and the photo.
  EXPECT_EQ(downloads, 6u);
  std::vector<std::string> second;
  {
    // German writes a decimal comma, so a number formatted with the user's culture would turn
    // "100.5" into "100,5" and make the snapshots differ.
    UserCulture culture("de-DE");
    auto records = Parse(Template());
    ASSERT_TRUE(records.has_value());
    for (const auto& record : *records) second.push_back(Snapshot(record));
  }
  EXPECT_EQ(second, first);
  // The count has not moved from 6, so the second parse took its pictures from the cache, although
  // it used a new manager.
  EXPECT_EQ(FileDownloads(), downloads);
  // Equal snapshots alone could both be wrong; this ties them to the expected text of the first
  // text layer.
  EXPECT_NE(first.at(3).find("Position=text 100.5 200"), std::string::npos);
}

TEST_F(TemplateManagerTest, EdgeCasesOfTheWalkAndTheBuilders) {
  // The failed lookup is harmless for a font, which falls back to the default; for a sticker the
  // same answer ends the parse, as the failure table shows.
  ServeItem("gone", 404, R"({"status":"error"})");
  const std::string canvas = "ms-appx:///Assets/resources/canvas/canvas_512x512.png";
  // A row alters a fresh full template and then checks the records. Checks may pick settings by
  // position: in a text's list, 4 is the line spacing and 9 the colour.
  struct Case {
    std::string name;
    std::function<void(TemplateItem&)> change;
    std::function<void(const Records&)> check;
  };
  // Two short rows need a word. The eight-digit colour "#80FF8800" loses its alpha 80 and comes
  // out as "#FFFF8800". The cell index 2.99 becomes 2, which picks the third path, "M0 0 Z", and
  // not a rounded 3, which would be out of range.
  const std::vector<Case> cases = {
      {"a colour background is the packaged canvas",
       [](TemplateItem& t) { FirstAction(t).Collage->Background->ResultImage.reset(); },
       [&](const Records& r) {
         EXPECT_EQ(r[0]->LayerItemTitle, "Photos 1");
         ASSERT_NE(r[0]->ItemVFile, nullptr);
         EXPECT_EQ(r[0]->ItemVFile->FilePath(), canvas);
         // The template already holds a colour, so removing the picture is enough to bring it into
         // play. The packaged canvas is then stretched with Fill instead of UniformToFill and
         // carries the colour as text.
         EXPECT_EQ(SettingsOf(r[0]), (std::vector<std::string>{"Stretch=text Fill", "Color=text #FFFFFF"}));
         EXPECT_EQ(r.back()->LayerItemTitle, "Photos 2");
       }},
      {"a picture wins over a colour",
       [](TemplateItem& t) { FirstAction(t).Collage->Background->Color = "#000000"; },
       [&](const Records& r) {
         EXPECT_EQ(SettingsOf(r[0]), std::vector<std::string>{"Stretch=text UniformToFill"});
         EXPECT_EQ(Body(r[0]), "bytes of background.jpg");
       }},
      {"a background with neither gives no record, the rest is made",
       [](TemplateItem& t) {
         // Both values go but the background object stays. That matters: cells with no background
         // object at all end the parse with an error.
         FirstAction(t).Collage->Background->ResultImage.reset();
         FirstAction(t).Collage->Background->Color.reset();
       },
       [](const Records& r) {
         // No background record was made, so it used up no photo number, and the photo object is
         // now "Photos 1".
         EXPECT_EQ(TitlesOf(r), (std::vector<std::string>{"Collage 0", "Collage 1", "Text 0", "Text 1", "Sticker 1",
                                                          "Sticker 2", "Photos 1"}));
         // The first cell has moved up to record 0, and it still gets its radius.
         const auto cell = SettingsOf(r[0]);
         EXPECT_NE(std::find(cell.begin(), cell.end(), "TemplateCollageRadius=float 12.5"), cell.end());
       }},
      {"no collage: the objects alone",
       [](TemplateItem& t) { FirstAction(t).Collage.reset(); },
       [](const Records& r) {
         EXPECT_EQ(TitlesOf(r), (std::vector<std::string>{"Text 0", "Text 1", "Sticker 1", "Sticker 2", "Photos 1"}));
       }},
      {"an eight-digit fill colour is opaque",
       [](TemplateItem& t) { Object(t, 1).FillColor = "#80FF8800"; },
       [](const Records& r) { EXPECT_EQ(SettingsOf(r[4]).at(9), "Color=colour #FFFF8800"); }},
      {"a text without a line break has line spacing 0, with one its own",
       [](TemplateItem& t) {
         // The first text has a line spacing of 3 that the full template hides, because "Hello"
         // has no line break. The second has 1.25 and loses it once its text is a single line.
         Object(t, 0).Text = "one\ntwo";
         Object(t, 1).Text = "one line";
       },
       [](const Records& r) {
         EXPECT_EQ(SettingsOf(r[3]).at(4), "LineSpacing=float 3");
         EXPECT_EQ(SettingsOf(r[4]).at(4), "LineSpacing=float 0");
       }},
      {"the default package means the default font",
       [](TemplateItem& t) {
         Object(t, 1).FontResource->Package = "default";
         // This address would win for another package; here it has to be ignored.
         Object(t, 1).FontResource->ResourceUrl = "https://fonts.test/x.ttf";
       },
       [](const Records& r) { EXPECT_EQ(r[4]->FontPath, TextResourceBuilder::DefaultFont); }},
      {"a font's own address wins over its catalogue item",
       [](TemplateItem& t) { Object(t, 1).FontResource->ResourceUrl = "https://fonts.test/y.ttf"; },
       [](const Records& r) { EXPECT_EQ(r[4]->FontPath, "https://fonts.test/y.ttf"); }},
      {"a catalogue lookup answered 404 gives the default font",
       [](TemplateItem& t) { Object(t, 1).FontResource->ResourceId = "gone"; },
       [](const Records& r) { EXPECT_EQ(r[4]->FontPath, TextResourceBuilder::DefaultFont); }},
      {"a text resource is used unchanged, even empty",
       [](TemplateItem& t) { Object(t, 0).TextResource->ResourceUrl = ""; },
       [](const Records& r) { EXPECT_EQ(r[3]->FontPath, ""); }},
      {"no font at all gives the default font",
       [](TemplateItem& t) {
         // With the text resource gone the font resource would be next, so both are removed to
         // reach the fallback.
         Object(t, 0).TextResource.reset();
         Object(t, 0).FontResource.reset();
       },
       [](const Records& r) { EXPECT_EQ(r[3]->FontPath, TextResourceBuilder::DefaultFont); }},
      {"a sticker's resource_url wins over result_sticker",
       [](TemplateItem& t) {
         Object(t, 2).StickerResource = LumivaPro::Network::StickerResource{};
         // Reads the old address before the next line replaces it. The added query makes a new
         // address for the same file, and the replaced one points elsewhere, so the expected
         // content can come only from the resource's own address.
         Object(t, 2).StickerResource->ResourceUrl = Object(t, 2).ResultSticker.value() + "?v=2";
         Object(t, 2).ResultSticker = "https://unused.test/x.png";
       },
       [&](const Records& r) { EXPECT_EQ(Body(r[5]), "bytes of star.png"); }},
      {"a cell index is truncated toward zero",
       [](TemplateItem& t) { Cell(t, 1).CellIndex = 2.99F; },
       [](const Records& r) { EXPECT_EQ(SettingsOf(r[2]).at(3), "TemplateCollagePath=text M0 0 Z"); }},
      {"a photo object titles after a colour background too",
       [](TemplateItem& t) {
         // The canvas takes photo number 1, so the sticker turned into a photo gets 2 and the
         // original photo 3. The turned object borrows the photo's picture and keeps its own rect,
         // which a photo needs as well.
         FirstAction(t).Collage->Background->ResultImage.reset();
         Object(t, 3).Type = "photo";
         Object(t, 3).ResultImage = Object(t, 4).ResultImage;
       },
       [](const Records& r) {
         EXPECT_EQ(r[6]->LayerItemTitle, "Photos 2");
         EXPECT_EQ(r[7]->LayerItemTitle, "Photos 3");
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto item = Template();
    test.change(item);
    auto records = Parse(std::move(item));
    ASSERT_TRUE(records.has_value());
    test.check(*records);
  }
}

TEST_F(TemplateManagerTest, TheBlankCanvasAndTheDefaultFontArePackaged) {
  // The default font's address keeps its doubled separators; the package resolver drops the
  // empty segments they make.
  EXPECT_EQ(std::string(TextResourceBuilder::DefaultFont), "ms-appx:///Assets\\\\Fonts\\\\localttf\\\\font_1.ttf");
  // Opening the resolved path proves that the doubled separators do no harm, which comparing the
  // address alone would not.
  auto font = Platform::Storage::PathResolver::FromApplicationUri(TextResourceBuilder::DefaultFont);
  auto fontBytes = Lumiva::Testing::ReadText(font);
  ASSERT_GE(fontBytes.size(), 4u) << font;
  // A TrueType file starts with the bytes 0, 1, 0, 0. The length is passed explicitly because a
  // string built from the bare literal would end at its first zero byte.
  EXPECT_EQ(fontBytes.substr(0, 4), std::string("\0\1\0\0", 4)) << "a TrueType font";

  auto canvas = Platform::Storage::PathResolver::FromApplicationUri(
      LumivaPro::TemplatesResourceParser::PhotoResourceBuilder::CanvasFile);
  auto png = Lumiva::Testing::ReadText(canvas);
  // 24 bytes reach to the end of the PNG's height: 8 of signature, 4 of chunk length, 4 of chunk
  // name, then 4 each for width and height.
  ASSERT_GE(png.size(), 24u) << canvas;
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // PNG numbers have their high byte first, so 0, 0, 2, 0 is 2 x 256 = 512.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\2\0\0\0\2\0", 8)) << "512 x 512";
}

TEST_F(TemplateManagerTest, TemplatesWithoutAFirstActionGiveNone) {
  auto complete = FixtureText("full", server.BaseUrl());
  auto actionsAt = complete.find("\"actions\":");
  ASSERT_NE(actionsAt, std::string::npos);
  auto secondOnly = complete;
  // Puts a null in front of the existing entries, turning "[{...}]" into "[null,{...}]". This is
  // done on the text because the case is about what the reader makes of a null entry.
  secondOnly.insert(complete.find('[', actionsAt) + 1, "null,");
  auto read = Platform::Json::Deserialize<TemplateItem>(secondOnly);
  ASSERT_TRUE(read.has_value());
  // The null must be kept as an entry. If the reader dropped it, the complete action would move to
  // the front and the next check would test nothing.
  ASSERT_EQ(read->Data->TemplateData->Actions.size(), 2u);
  EXPECT_EQ(Parse(*read), std::nullopt) << "a missing first action, a complete second one";

  struct Case {
    std::string name;
    std::function<void(std::optional<TemplateItem>&)> change;
  };
  // Each row cuts the template off one level further in, from no template at all to an empty list
  // of actions.
  const std::vector<Case> cases = {
      {"no template", [](std::optional<TemplateItem>& t) { t.reset(); }},
      {"no data", [](std::optional<TemplateItem>& t) { t->Data.reset(); }},
      {"no inner data", [](std::optional<TemplateItem>& t) { t->Data->TemplateData.reset(); }},
      {"no actions", [](std::optional<TemplateItem>& t) { t->Data->TemplateData->Actions.clear(); }},
  };
  for (const auto& test : cases) {
    std::optional<TemplateItem> item = Template();
    test.change(item);
    // Built directly and not through Parse, which takes a template by value and so cannot pass on
    // a missing one.
    auto manager = std::make_shared<TemplateManager>(std::move(item));
    EXPECT_EQ(Await(manager->GetTemplateData()), std::nullopt) << test.name;
  }
  // Covers the null entry as well: the complete second action was not touched.
  EXPECT_EQ(FileDownloads(), 0u);

  // An action that is there but empty is a template without layers.
  auto empty = Template();
  // An action without collage and objects has nothing to build, so the result is an empty list and
  // not a missing one.
  FirstAction(empty) = LumivaPro::Network::Actions{};
  auto records = Parse(std::move(empty));
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
}

TEST_F(TemplateManagerTest, EachFailureEndsTheParseWithAnErrorNamingWhereAndWhat) {
  // These two lookups fail in different ways: one is refused with a status, the other succeeds
  // with JSON that breaks off. Both must end in the same message about the sticker's address.
  ServeItem("gone", 404, R"({"status":"error","response":{"url":""}})");
  ServeItem("broken", 200, R"({"status":"success","response":{"url": )");
  const auto local = folders.Temporary() / "private.png";
  Lumiva::Testing::WriteText(local, "private bytes");
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  // A row breaks one part of the template and states where the error must point, what its message
  // must contain and which kind of exception must lie inside it.
  struct Case {
    std::string name;
    std::function<void(TemplateItem&)> change;
    std::string where;
    std::string what;
    std::function<bool(std::exception_ptr)> inner;
  };
  // The inner exception is judged by its type name: a format error for bad template content, a web
  // error for a failed download.
  auto format = [](std::exception_ptr e) { return Platform::Runtime::TypeNameOf(e) == "FormatException"; };
  auto web = [](std::exception_ptr e) { return Platform::Runtime::TypeNameOf(e) == "WebException"; };
  // The cell index rows mark the limits. The layout has three paths, so 3 and -1 are refused while
  // 2.99 passes elsewhere as 2. Not-a-number and infinity are refused too; neither could be
  // converted to an index. The type "Sticker" fails because of its capital letter. When a fault
  // affects both cells, such as a missing background, the error names the first one.
  const std::vector<Case> cases = {
      {"a text without blend mode", [](TemplateItem& t) { Object(t, 0).BlendMode.reset(); }, "added_objects[0]",
       "\"blendmode\"", format},
      {"a sticker with an empty blend mode", [](TemplateItem& t) { Object(t, 3).BlendMode = ""; }, "added_objects[3]",
       "\"blendmode\"", format},
      {"a photo without blend mode", [](TemplateItem& t) { Object(t, 4).BlendMode.reset(); }, "added_objects[4]",
       "\"blendmode\"", format},
      {"a cell without blend mode", [](TemplateItem& t) { Cell(t, 1).BlendMode.reset(); }, "collage_images[1]",
       "\"blendmode\"", format},
      {"a text without fill colour", [](TemplateItem& t) { Object(t, 1).FillColor.reset(); }, "added_objects[1]",
       "\"fill_color\"", format},
      {"a fill colour of five digits", [](TemplateItem& t) { Object(t, 1).FillColor = "#12345"; }, "added_objects[1]",
       "\"fill_color\"", format},
      {"a fill colour that is not hexadecimal", [](TemplateItem& t) { Object(t, 1).FillColor = "#GG0000"; },
       "added_objects[1]", "\"fill_color\"", format},
      {"a shadow colour that is no colour", [](TemplateItem& t) { Object(t, 0).ShadowColor = "red"; },
       "added_objects[0]", "\"shadow_color\"", format},
      {"a sticker without rect", [](TemplateItem& t) { Object(t, 2).Rect.reset(); }, "added_objects[2]", "\"rect\"",
       format},
      {"a photo without rect", [](TemplateItem& t) { Object(t, 4).Rect.reset(); }, "added_objects[4]", "\"rect\"",
       format},
      {"a text without center", [](TemplateItem& t) { Object(t, 0).Center.reset(); }, "added_objects[0]",
       "\"center\"", format},
      {"a text without scale", [](TemplateItem& t) { Object(t, 1).Scale.reset(); }, "added_objects[1]", "\"scale\"",
       format},
      {"an unknown object type", [](TemplateItem& t) { Object(t, 2).Type = "Sticker"; }, "added_objects[2]",
       "\"type\" \"Sticker\"", format},
      {"an object without type", [](TemplateItem& t) { Object(t, 4).Type.reset(); }, "added_objects[4]",
       "\"type\" null", format},
      {"cells without a background", [](TemplateItem& t) { FirstAction(t).Collage->Background.reset(); },
       "collage_images[0]", "\"background\"", format},
      {"a cell index past the paths", [](TemplateItem& t) { Cell(t, 0).CellIndex = 3; }, "collage_images[0]",
       "\"cell_index\"", format},
      {"a negative cell index", [](TemplateItem& t) { Cell(t, 1).CellIndex = -1; }, "collage_images[1]",
       "\"cell_index\"", format},
      {"a cell index that is not a number", [=](TemplateItem& t) { Cell(t, 1).CellIndex = nan; }, "collage_images[1]",
       "\"cell_index\"", format},
      {"an infinite cell index", [=](TemplateItem& t) { Cell(t, 1).CellIndex = infinity; }, "collage_images[1]",
       "\"cell_index\"", format},
      {"cells without a layout", [](TemplateItem& t) { FirstAction(t).Collage->CollageLayout.reset(); },
       "collage_images[0]", "\"cell_index\"", format},
      {"a failed download", [](TemplateItem& t) { Object(t, 4).ResultImage = "{server}/files/missing.jpg"; },
       "added_objects[4]", "could not be downloaded", web},
      {"a failed background download",
       [](TemplateItem& t) { FirstAction(t).Collage->Background->ResultImage = "{server}/files/missing.jpg"; },
       "background", "could not be downloaded", web},
      {"a photo without an address", [](TemplateItem& t) { Object(t, 4).ResultImage.reset(); }, "added_objects[4]",
       "\"result_image\"", format},
      {"a sticker lookup answered 404", [](TemplateItem& t) { Object(t, 3).StickerResource->ResourceId = "gone"; },
       "added_objects[3]", "no address for the sticker", format},
      {"a sticker lookup that cannot be read",
       [](TemplateItem& t) { Object(t, 3).StickerResource->ResourceId = "broken"; }, "added_objects[3]",
       "no address for the sticker", format},
      {"a sticker without resource id", [](TemplateItem& t) { Object(t, 3).StickerResource->ResourceId.reset(); },
       "added_objects[3]", "no address for the sticker", format},
      {"a sticker naming a local file",
       [&](TemplateItem& t) { Object(t, 2).ResultSticker = "file://" + local.string(); }, "added_objects[2]",
       "could not be downloaded", web},
      {"a sticker naming a relative path", [](TemplateItem& t) { Object(t, 2).ResultSticker = "../private.png"; },
       "added_objects[2]", "could not be downloaded", web},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto item = Template();
    test.change(item);
    // Addresses the table set name the run's server.
    for (auto& object : FirstAction(item).AddedObjects) {
      // Most rows capture nothing and so cannot reach the server's address; they write the marker,
      // which is replaced here after the change.
      if (object.ResultImage && object.ResultImage->rfind("{server}", 0) == 0)
        object.ResultImage->replace(0, 8, server.BaseUrl());
    }
    // One row removes the background altogether, so it is tested before its picture is read.
    if (auto& background = FirstAction(item).Collage->Background;
        background && background->ResultImage && background->ResultImage->rfind("{server}", 0) == 0)
      background->ResultImage->replace(0, 8, server.BaseUrl());
    // Just this exception type is caught; another one would leave the loop and fail the test.
    try {
      Parse(std::move(item));
      ADD_FAILURE() << "the parse succeeded";
    } catch (const InvalidOperationException& error) {
      // The message must begin with the place, for example "Template added_objects[0]: ", so a
      // sentence that mentions it further on is not enough.
      EXPECT_EQ(error.Message().rfind("Template " + test.where + ": ", 0), 0u) << error.Message();
      EXPECT_NE(error.Message().find(test.what), std::string::npos) << error.Message();
      EXPECT_TRUE(test.inner(error.InnerException())) << Platform::Runtime::TypeNameOf(error.InnerException());
    }
  }
  EXPECT_EQ(Lumiva::Testing::ReadText(local), "private bytes");
  // The cache is keyed by address. After all these failed parses it may hold pictures of the test
  // server, but no entry for the local file or the relative path.
  const std::vector<std::string> cached = Await(downloader->Disk()->AllKeysAsync());
  for (const auto& key : cached)
    EXPECT_EQ(key.rfind(server.BaseUrl(), 0), 0u) << "only the server's files are cached: " << key;
}

TEST_F(TemplateManagerTest, WithoutARegisteredDownloaderTheParseFailsClearly) {
  // Takes away the downloader that SetUp registered.
  IGeneralDownloader::Shared(nullptr);
  try {
    Parse(Template());
    ADD_FAILURE() << "the parse succeeded";
  } catch (const InvalidOperationException& error) {
    // The background is the first layer to need a file, so it is the place named although the
    // later pictures could not be fetched either.
    EXPECT_EQ(error.Message().rfind("Template background: ", 0), 0u) << error.Message();
    EXPECT_NE(error.Message().find("No shared downloader"), std::string::npos) << error.Message();
  }
  EXPECT_EQ(FileDownloads(), 0u);
}

TEST_F(TemplateManagerTest, AResourceIdReachesTheBackendAsOneEscapedSegment) {
  // This server gives access to the request head as it was sent, so the escaping can be read from
  // it. It answers 404, which sends the font to its default.
  Lumiva::Testing::RawHttpServer backendServer([](const Lumiva::Testing::RawExchange&) {
    return std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  });
  // Directs the backend to the raw server for the rest of this test; pictures still come from the
  // fixture's server, whose addresses are in the template.
  Lumiva::Testing::BackendAt otherBackend(folders.Local(), backendServer.BaseUrl() + "/api/");
  auto item = Template();
  // Unescaped, the slash would split the id into two path segments and the dots would climb out of
  // "items/".
  Object(item, 1).FontResource->ResourceId = "../x";
  // Gives this sticker an address of its own so that it needs no lookup, which leaves the font's
  // request as the single one expected below.
  Object(item, 3).StickerResource->ResourceUrl = server.BaseUrl() + "/files/star.png";
  auto records = Parse(std::move(item));
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ((*records)[4]->FontPath, TextResourceBuilder::DefaultFont);
  auto requests = backendServer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The first line of the head ends at the first CRLF. The slash has become "%2F", while the dots
  // stay as they are.
  EXPECT_EQ(requests[0].Head.substr(0, requests[0].Head.find("\r\n")),
            "GET /shop/package_autumn_templates/items/..%2Fx HTTP/1.1");
}

TEST(FactoryResourceTest, TypesNameBuildersExactly) {
  auto photo = std::make_shared<LumivaPro::TemplatesResourceParser::PhotoResourceBuilder>();
  // The factory hands out the photo builder it was given, the same object, so its caller can go on
  // sharing it.
  FactoryResource factory(photo);
  EXPECT_EQ(factory.GetBuilder(std::string("photo")).get(), photo.get());
  EXPECT_NE(factory.GetBuilder(std::string("text")), nullptr);
  EXPECT_NE(factory.GetBuilder(std::string("sticker")), nullptr);
  EXPECT_NE(factory.GetBuilder(std::string("text")), factory.GetBuilder(std::string("sticker")));
  // Names have to match exactly: a capital letter, a trailing space or a plural gives null, as
  // does a missing type. The parse turns such a type into an error that names the object.
  for (const std::optional<std::string>& other : std::vector<std::optional<std::string>>{
           std::nullopt, std::string(""), std::string("Text"), std::string("photo "), std::string("stickers")})
    EXPECT_EQ(factory.GetBuilder(other), nullptr) << other.value_or("null");
  // Without a builder passed in, the factory still has one for photos.
  EXPECT_NE(FactoryResource().GetBuilder(std::string("photo")), nullptr);
}
