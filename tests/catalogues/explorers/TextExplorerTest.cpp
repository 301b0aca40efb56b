/*
 * Checks the three sources of text in the text explorer: built-in styles, the user's own fonts and
 * templates fetched from a local server. Load fills the lists, a selection call turns one entry
 * into records, and the tests read those from groups. Fonts are real files renamed by FontNamed;
 * UploadMyFonts copies them into the MyFonts folder and GetMyFonts lists that folder, so imports
 * are checked both on disk and in the list. One test starts this program again as a child process
 * to have an import cut off in the middle of its copy.
 */
#include "catalogues/explorers/TextExplorerViewModel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceSettings.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/graphics/Colors.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"

using Lumiva::ViewModels::ItemsExplorers::CommonTextItem;
using Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel;
namespace fs = std::filesystem;

namespace {

constexpr const char kTemplatesPath[] = "/templates/tags/text_template_v2";
// These two variables carry the font and the data folder from the parent test to its child; the
// first one being set is what marks a child run.
constexpr const char kChildSource[] = "LUMIVA_FONT_IMPORT_CHILD_SOURCE";
constexpr const char kChildData[] = "LUMIVA_FONT_IMPORT_CHILD_DATA";

// A copy of a packaged face whose family reads `family` (as long as "DejaVu Sans", 11
// characters): the name records are rewritten in place, so every offset of the file stays.
std::vector<std::uint8_t> FontNamed(const std::string& family) {
  auto bytes = Lumiva::Testing::ReadBytes(Lumiva::Testing::SourcePath("assets/Assets/StyleFonts/Montserrat-Medium.ttf"));
  const std::string from = "DejaVu Sans";
  // The new name is copied over the old one byte for byte, so a longer one would run into the
  // bytes behind it. Callers pad to 11 characters, as in "First Fontx". A mismatch is only
  // recorded as a failure; the function still goes on.
  EXPECT_EQ(family.size(), from.size());
  auto replace = [&bytes](const std::vector<std::uint8_t>& pattern, const std::vector<std::uint8_t>& with) {
    // Goes through the whole file, since the name can stand in several records. Searching on from
    // the next byte keeps the loop moving even if the new name equals the old one.
    for (auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), pattern.begin(), pattern.end())) {
      std::copy(with.begin(), with.end(), at);
    }
  };
  auto ascii = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  auto utf16 = [](const std::string& text) {
    std::vector<std::uint8_t> out;
    // Big-endian UTF-16 with a zero high byte, which holds for ASCII names only: "B" becomes 0x00
    // 0x42, and 11 characters become 22 bytes.
    for (char c : text) out.insert(out.end(), {0, static_cast<std::uint8_t>(c)});
    return out;
  };
  // Name records can hold UTF-16 or single-byte text, so both forms are rewritten. The zero bytes
  // between the letters keep either pass from matching the other's text.
  replace(utf16(from), utf16(family));
  replace(ascii(from), ascii(family));
  return bytes;
}

class TextExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // The second id has a slash and a space, so fetching that template shows whether the id is
    // escaped in the path.
    Answer(kTemplatesPath, R"({"status":"success","response":[{"id":"t1","preview_url":"p1"},{"id":"a/b c"}]})");
    explorer = std::make_shared<TextExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }
  void TearDown() override {
    // The override is static and would outlive the test, so a culture set by one test is cleared
    // before the next.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    ExplorerTest::TearDown();
  }

  void Load() { Await(explorer->LoadAsync()); }
  // A font file named `name` among the test's own files, ready to be picked.
  fs::path PickableFont(const std::string& name, const std::string& family) {
    // The counter gives every font a folder of its own, so equal names cannot collide. The folder
    // lies beside the data folder, not in it, so a picked file is never mistaken for an imported
    // one.
    const auto path = folders.Local().parent_path() / ("picks-" + std::to_string(picks++)) / name;
    Lumiva::Testing::WriteBytes(path, FontNamed(family));
    return path;
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& font : *explorer->MyFonts()) names.push_back(font->Text.value_or("") + "|" + font->FontFamily.value_or(""));
    return names;
  }
  fs::path MyFonts() const { return folders.Local() / "Fonts" / "MyFonts"; }
  std::vector<std::string> FilesInMyFonts() const {
    std::vector<std::string> names;
    // The folder is missing until something is put into it, and iterating a missing folder would
    // throw.
    if (!fs::exists(MyFonts())) return names;
    for (const auto& entry : fs::directory_iterator(MyFonts())) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string TemplateReply(const std::string& boxes) {
    // A single template answers with an object, unlike the array of the list reply. The closing
    // part ends content, data, response and the reply itself.
    return R"({"status":"success","response":{"_id":"x","data":{"content":[)" + boxes + "]}}}";
  }

  std::shared_ptr<TextExplorerViewModel> explorer;
  int picks = 0;
};

std::vector<std::string> KeysOf(const Lumiva::EditorStartedContext::Contexts::ResourceSettings& settings) {
  std::vector<std::string> keys;
  // Keeps the iteration order, so comparing the result checks the order of the settings as well as
  // their names.
  for (const auto& pair : settings) keys.push_back(pair.first);
  return keys;
}

}  // namespace

TEST_F(TextExplorerTest, AFreshExplorerShowsTheThreeStylesTheTemplatesAndTheFonts) {
  EXPECT_EQ(explorer->CommonItems()->Count(), 0u);
  EXPECT_EQ(explorer->MyFonts()->Count(), 0u);
  EXPECT_EQ(explorer->Templates(), nullptr);
  Load();
  std::vector<std::string> styles;
  for (const auto& item : *explorer->CommonItems())
    styles.push_back(item->Text.value_or("") + "|" + item->FontSize.value_or("") + "|" + item->FontFamily.value_or(""));
  // Each font family is a file address and a family name joined by "#". Two of the styles share
  // the family Montserrat and differ only in the file.
  EXPECT_EQ(styles, (std::vector<std::string>{
                        "Add a heading|33|ms-appx:///Assets/StyleFonts/Montserrat-Bold.otf#Montserrat",
                        "Add a subheading|28|ms-appx:///Assets/StyleFonts/Montserrat-Medium.ttf#Montserrat Medium",
                        "Add a body text|22|ms-appx:///Assets/StyleFonts/Montserrat-Regular.otf#Montserrat"}));
  ASSERT_NE(explorer->Templates(), nullptr);
  ASSERT_EQ(explorer->Templates()->Count(), 2u);
  EXPECT_EQ((*explorer->Templates())[1]->Id, "a/b c");
  EXPECT_EQ(explorer->MyFonts()->Count(), 0u);
}

TEST_F(TextExplorerTest, AFailedTemplateListLeavesTemplatesUnsetAndTheLoadGoesOn) {
  // Two ways to fail: an error status with a valid body, and a success status whose body cannot be
  // parsed.
  for (int status : {500, 200}) {
    SCOPED_TRACE(status);
    Answer(kTemplatesPath, status == 500 ? "{}" : "not json", status);
    // This font is there to prove that the load went on after the templates failed. The second
    // round writes the same name again, so the count stays at one.
    Lumiva::Testing::WriteBytes(MyFonts() / "Kept.ttf", FontNamed("Kept Sansxx"));
    // A new explorer per round, so that a null Templates is the result of this load.
    auto fresh = std::make_shared<TextExplorerViewModel>();
    Await(fresh->LoadAsync());
    EXPECT_EQ(fresh->Templates(), nullptr);
    EXPECT_EQ(fresh->CommonItems()->Count(), 3u);
    EXPECT_EQ(fresh->MyFonts()->Count(), 1u);
  }
}

TEST_F(TextExplorerTest, AStyleIsHandedOverWithItsFontAndSizeAndNoIndicator) {
  Load();
  Await(explorer->OnCommonTextItemSelected((*explorer->CommonItems())[1]));
  ASSERT_EQ(groups.size(), 1u);
  const auto& record = *groups[0]->ResourceItems.at(0);
  EXPECT_EQ(record.Text, "Add a subheading");
  // The family string is split at "#": the part before it becomes the path and the part after it
  // the name. The size text "28" arrives as a number.
  EXPECT_EQ(record.FontName, "Montserrat Medium");
  EXPECT_EQ(record.FontPath, "ms-appx:///Assets/StyleFonts/Montserrat-Medium.ttf");
  EXPECT_EQ(record.FontSize, 28.0F);
  EXPECT_EQ(static_cast<int>(record.ResourceItemType), 3);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::TextToolModel);
  const auto& settings = *record.ResourceInitialSettings;
  EXPECT_EQ(KeysOf(settings),
            (std::vector<std::string>{"Opacity", "FillOpacity", "StrokeColor", "Color", "BackgroundColorBrush"}));
  EXPECT_EQ(settings.Item("Opacity").As<std::int32_t>(), 100);
  EXPECT_EQ(settings.Item("FillOpacity").As<std::int32_t>(), 0);
  EXPECT_EQ(settings.Item("Color").As<Platform::Graphics::Color>(), Platform::Graphics::Colors::Black());
  EXPECT_EQ(settings.Item("StrokeColor").As<Platform::Graphics::Color>(), Platform::Graphics::Colors::Black());
  EXPECT_EQ(settings.Item("BackgroundColorBrush").As<Platform::Graphics::Color>(), Platform::Graphics::Colors::Transparent());
  EXPECT_EQ(indicator->TimesShown(), 0);
}

TEST_F(TextExplorerTest, AUserFontKeepsTheDefaultTextAndSizeUnderTheIndicator) {
  auto font = std::make_shared<CommonTextItem>();
  font->Text = "Brush Serif";
  font->FontFamily = "ms-appdata:///local/Fonts/MyFonts/Brush Serif.ttf#Brush Serif";
  Await(explorer->SelectedMyFont(font));
  ASSERT_EQ(groups.size(), 1u);
  const auto& record = *groups[0]->ResourceItems.at(0);
  // The tile's text is the font's name, not something to write on the canvas, so it is not handed
  // over. No size was set either, which gives 30.
  EXPECT_FALSE(record.Text.has_value());
  EXPECT_EQ(record.FontSize, 30.0F);
  EXPECT_EQ(record.FontName, "Brush Serif");
  EXPECT_EQ(record.FontPath, "ms-appdata:///local/Fonts/MyFonts/Brush Serif.ttf");
  EXPECT_EQ(indicator->TimesShown(), 1);
}

TEST_F(TextExplorerTest, ATemplateBecomesOneGroupWithInvariantNumbersInEveryCulture) {
  // The server reads the one escaped segment back as the id.
  Answer("/templates/a/b c", TemplateReply(R"(
      {"attrs":{"text":"Hello","fontFamily":" Lato , sans-serif","fontSize":40,"scaleX":1.5,"scaleY":1,
                "x":10.5,"y":20,"width":120.25,"rotation":-15.5,"align":"center",
                "font_resource":{"resource_url":"https://fonts.example/lato.ttf"}}},
      {},
      {"attrs":{"text":"World","fontSize":10,"scaleX":2,"scaleY":0.5,"x":-1,"y":0.125}},
      {"attrs":{"text":"Empty align","fontFamily":"Arial","fontSize":12,"scaleX":1,"scaleY":1,"align":""}})"));
  Load();
  auto chosen = (*explorer->Templates())[1];
  // German writes a decimal comma, so a culture-dependent conversion would give "10,5 20" in the
  // second round.
  for (const char* culture : {"en-US", "de-DE"}) {
    SCOPED_TRACE(culture);
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(culture);
    groups.clear();
    Await(explorer->OnTemplateSelected(chosen));
    ASSERT_EQ(groups.size(), 1u);
    const auto& records = groups[0]->ResourceItems;
    ASSERT_EQ(records.size(), 3u);
    const auto& first = *records[0];
    EXPECT_EQ(first.Text, "Hello");
    // Only the first name of the comma-separated list is used, with the blanks around it trimmed.
    EXPECT_EQ(first.FontName, "Lato");
    // The font size is multiplied by scaleX: 40 times 1.5 is 60. The second box settles which
    // scale counts, since 10 times 2 is 20 while its scaleY of 0.5 would give 5.
    EXPECT_EQ(first.FontSize, 60.0F);
    EXPECT_EQ(first.FontPath, "https://fonts.example/lato.ttf");
    const auto& settings = *first.ResourceInitialSettings;
    EXPECT_EQ(KeysOf(settings), (std::vector<std::string>{"Opacity", "FillOpacity", "Color", "Width", "PositionAndSize",
                                                          "TemplateScale", "Rotate", "TextAlignment",
                                                          "BackgroundColorBrush"}));
    EXPECT_EQ(settings.Item("PositionAndSize").As<std::string>(), "10.5 20");
    EXPECT_EQ(settings.Item("TemplateScale").As<std::string>(), "1.5 1");
    EXPECT_EQ(settings.Item("Width").As<float>(), 120.25F);
    EXPECT_EQ(settings.Item("Rotate").As<float>(), -15.5F);
    EXPECT_EQ(settings.Item("TextAlignment").As<std::string>(), "center");
    EXPECT_EQ(settings.Item("Color").As<Platform::Graphics::Color>(), Platform::Graphics::Colors::Black());
    const auto& second = *records[1];
    EXPECT_FALSE(second.FontName.has_value());
    EXPECT_FALSE(second.FontPath.has_value());
    EXPECT_EQ(second.FontSize, 20.0F);
    EXPECT_EQ(second.ResourceInitialSettings->Item("PositionAndSize").As<std::string>(), "-1 0.125");
    EXPECT_EQ(second.ResourceInitialSettings->Item("TemplateScale").As<std::string>(), "2 0.5");
    // A missing alignment and an empty one both fall back to "left".
    EXPECT_EQ(second.ResourceInitialSettings->Item("TextAlignment").As<std::string>(), "left");
    EXPECT_EQ(records[2]->ResourceInitialSettings->Item("TextAlignment").As<std::string>(), "left");
    for (const auto& record : records) EXPECT_EQ(record->ResourceGroupId, first.ResourceGroupId);
  }
  // One request for each culture: selecting the same template again fetches it again.
  EXPECT_EQ(server.CountRequests("/templates/a/b c"), 2u);
}

TEST_F(TextExplorerTest, TwoClicksGiveTwoGroupIds) {
  Answer("/templates/t1", TemplateReply(R"({"attrs":{"text":"A","fontSize":10,"scaleX":1,"scaleY":1}})"));
  Load();
  Await(explorer->OnTemplateSelected((*explorer->Templates())[0]));
  Await(explorer->OnTemplateSelected((*explorer->Templates())[0]));
  ASSERT_EQ(groups.size(), 2u);
  // The template is the same both times, so the group id must be made per selection and not
  // derived from the template.
  EXPECT_NE(groups[0]->ResourceItems.at(0)->ResourceGroupId, groups[1]->ResourceItems.at(0)->ResourceGroupId);
}

TEST_F(TextExplorerTest, ATemplateWithoutItemOrUsableBoxHandsNothingOver) {
  Answer("/templates/t1", TemplateReply(R"({},{"attrs":null})"));
  Load();
  Await(explorer->OnTemplateSelected((*explorer->Templates())[0]));
  // One entry in total, so the load before it logged nothing.
  EXPECT_EQ(LogEntries(), 1u);
  Answer("/templates/t1", "gone", 404);
  Await(explorer->OnTemplateSelected((*explorer->Templates())[0]));
  EXPECT_TRUE(groups.empty());
  // The indicator appears for both selections, even though neither hands anything over.
  EXPECT_EQ(indicator->TimesShown(), 2);
}

TEST_F(TextExplorerTest, MyFontsListsFontFilesOfAnyCaseAndAMissingFolderKeepsTheList) {
  Load();
  auto kept = explorer->MyFonts();
  Await(explorer->GetMyFonts());
  // Compares the list objects themselves: with no folder on disk the list is neither replaced nor
  // cleared.
  EXPECT_EQ(explorer->MyFonts(), kept);
  // Three bytes are no valid font, so listing must go by the file name alone: the extension
  // decides in any case, and the stem gives both the title and the family.
  for (const char* name : {"Beta.OTF", "Alpha.ttf", "notes.txt", "Gamma.woff"})
    Lumiva::Testing::WriteBytes(MyFonts() / name, std::vector<std::uint8_t>{1, 2, 3});
  Await(explorer->GetMyFonts());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha|ms-appdata:///local/Fonts/MyFonts/Alpha.ttf#Alpha",
                                                "Beta|ms-appdata:///local/Fonts/MyFonts/Beta.OTF#Beta"}));
}

TEST_F(TextExplorerTest, ImportedFontsAreNamedByTheirFamilyOnceAndStayInMyFonts) {
  Load();
  struct Case {
    const char* name;
    const char* file;
    const char* family;
    std::vector<std::string> files;
  };
  // The cases build on each other, and files is the whole folder after each one. Importing Brush
  // Serif twice leaves one file. For "../x:y/a:bc" the dots, slashes and colons drop out, leaving
  // "xyabc" inside the folder, and the extension is lowered to .otf. The last two picks are passed
  // over without an error.
  const Case cases[] = {
      {"a new family", "Sample.ttf", "Brush Serif", {"Brush Serif.ttf"}},
      {"the same family again", "Other.TTF", "Brush Serif", {"Brush Serif.ttf"}},
      {"a family that names a path", "Path.OTF", "../x:y/a:bc", {"Brush Serif.ttf", "xyabc.otf"}},
      {"another kind of font file", "Web.woff", "Web Fontxyz", {"Brush Serif.ttf", "xyabc.otf"}},
      {"another kind of file that is no font", "Notes.woff", nullptr, {"Brush Serif.ttf", "xyabc.otf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null family marks the pick that is plain text instead of a font.
    if (c.family) {
      chooser->picks = {PickableFont(c.file, c.family)};
    } else {
      const auto path = folders.Local().parent_path() / "picks-text" / c.file;
      Lumiva::Testing::WriteBytes(path, std::vector<std::uint8_t>{'n', 'o', 't', 'e'});
      chooser->picks = {path};
    }
    Await(explorer->UploadMyFonts());
    EXPECT_EQ(FilesInMyFonts(), c.files);
  }
  EXPECT_EQ(chooser->askedTypes.back(), (std::vector<std::string>{".ttf", ".otf"}));
  EXPECT_EQ(chooser->askedKinds.back(), Lumiva::AppManager::Recents::RecentItemType::Font);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Brush Serif|ms-appdata:///local/Fonts/MyFonts/Brush Serif.ttf#Brush Serif",
                                                "xyabc|ms-appdata:///local/Fonts/MyFonts/xyabc.otf#xyabc"}));
  // After a restart the files are listed under their names.
  auto restarted = std::make_shared<TextExplorerViewModel>();
  Await(restarted->GetMyFonts());
  ASSERT_EQ(restarted->MyFonts()->Count(), 2u);
  EXPECT_EQ((*restarted->MyFonts())[0]->Text, "Brush Serif");
  EXPECT_EQ(Lumiva::Testing::ReadBytes(MyFonts() / "Brush Serif.ttf"), FontNamed("Brush Serif"));
}

TEST_F(TextExplorerTest, ACancelledPickImportsNothingAndAnUnreadableFontEndsTheImport) {
  Load();
  // Nothing has been put into picks yet, which stands for a cancelled dialog.
  Await(explorer->UploadMyFonts());
  EXPECT_TRUE(FilesInMyFonts().empty());
  const auto broken = folders.Local().parent_path() / "broken" / "Broken.ttf";
  Lumiva::Testing::WriteBytes(broken, std::vector<std::uint8_t>{0, 1, 2, 3});
  // The unreadable file is in the middle, so the test can tell what happens on either side: the
  // first font stays imported and listed, the last is never reached.
  chooser->picks = {PickableFont("First.ttf", "First Fontx"), broken, PickableFont("Last.ttf", "Last Fontxx")};
  auto import = explorer->UploadMyFonts();
  // Runs the task to its end without Await, so the failure can be read from the task instead of
  // being thrown here.
  dispatcher->RunUntil(import);
  EXPECT_TRUE(import.IsFaulted());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(FilesInMyFonts(), (std::vector<std::string>{"First Fontx.ttf"}));
  EXPECT_EQ(explorer->MyFonts()->Count(), 1u);
}

// Run in a child process by the test below: imports the font named by the environment with the
// process allowed to write only half of it, so the system stops the process inside the copy.
TEST_F(TextExplorerTest, ImportChildStoppedHalfway) {
  const char* source = std::getenv(kChildSource);
  // In an ordinary run the variable is unset and the test passes without doing anything.
  if (!source) return;
  const auto size = fs::file_size(source);
  // Points the child at the parent's data folder, where the parent afterwards looks for what the
  // stopped copy left behind.
  folders.SetEnvironment("LUMIVA_DATA_DIR", std::getenv(kChildData));
  // The picked copy in the temporary folder is made before the limit.
  chooser->picks = {source};
  chooser->ready = Await(chooser->ChooseFile({}, Lumiva::AppManager::Recents::RecentItemType::Font));
  // The limit covers every file the process writes, so it comes after the picked copy is ready.
  // Writing past it raises SIGXFSZ, whose default action ends the process. The size was read from
  // the source, so half of it always falls inside the copy.
  const rlimit limit{static_cast<rlim_t>(size / 2), static_cast<rlim_t>(size / 2)};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Await(explorer->UploadMyFonts());
  ADD_FAILURE() << "the import was not stopped";
}

TEST_F(TextExplorerTest, ACopyStoppedHalfwayLeavesNoFontAndARetryImports) {
  const auto font = PickableFont("Sample.ttf", "Brush Serif");
  const int code = Lumiva::Testing::RunThisTestProgram(
      "TextExplorerTest.ImportChildStoppedHalfway",
      {{kChildSource, font.string()}, {kChildData, folders.Local().string()}});
  // If the import had run through, the child would have reached its own failure and returned
  // another code.
  EXPECT_EQ(code, -1) << "the child should have been stopped by the file size limit";
  EXPECT_FALSE(fs::exists(MyFonts() / "Brush Serif.ttf"));
  Await(explorer->GetMyFonts());
  // Whatever the stopped copy left in the folder must not be listed as a font either.
  EXPECT_EQ(explorer->MyFonts()->Count(), 0u);
  chooser->picks = {font};
  Await(explorer->UploadMyFonts());
  // The retry uses the same source, and comparing every byte shows that the result is whole and
  // not a continued fragment.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(MyFonts() / "Brush Serif.ttf"), FontNamed("Brush Serif"));
  EXPECT_EQ(explorer->MyFonts()->Count(), 1u);
}
