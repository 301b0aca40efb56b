/*
 * Checks how the font shop turns a served catalogue into an offer, installs font files and lists
 * them. A catalogue reply passes through GetPackages, which drops excluded and installed entries
 * and leaves the list in the static ShopPackages slot; DownloadPackage then writes font files to
 * "Fonts" and a line to "FontPackages.txt". GetCachedItems reads the folder back into what
 * LocalFonts returns, so it has to be awaited first. The offer slot is shared by all managers, so
 * the fixture clears it around each test, and one test clears it midway to play a later run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogues/CatalogueServices.h"
#include "catalogues/shop/FontsShopManager.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"
#include "editor/document/DxHelper.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/PathResolver.h"
#include "shell/ServiceLocator.h"
#include "tests/catalogues/shop/ShopTesting.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"

using Lumiva::AppManager::FontsShopManager;
using Lumiva::AppManager::ShopPackageModel;
using Lumiva::Testing::RecordedRequest;

namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// A path that cannot be opened gives an empty string and no error, so a host without these fonts
// shows up later, when the served body is used.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The font with every "DejaVu Sans" of its names, in one-byte and two-byte form, replaced by a
// text of the same length.
std::string Renamed(std::string bytes, const std::string& family) {
  // Each match is overwritten by as many bytes as the new text has, so the size never changes and
  // the offsets inside the font stay valid. "DejaVu Sans" has 11 characters, and so has
  // "../../xxxxx"; a longer text would run over the bytes behind the name.
  auto replace = [&](const std::string& from, const std::string& to) {
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) bytes.replace(at, to.size(), to);
  };
  // Puts a zero byte before each character, the big-endian two-byte form of ASCII text: "De"
  // becomes 00 44 00 65.
  auto wide = [](const std::string& text) {
    std::string out;
    for (char c : text) out += std::string(1, '\0') + c;
    return out;
  };
  replace("DejaVu Sans", family);
  replace(wide("DejaVu Sans"), wide(family));
  return bytes;
}

class FontsShopManagerTest : public Lumiva::Testing::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    log = Lumiva::Testing::FakeLogService::Install();
    FontsShopManager::ShopPackages(nullptr);
  }
  // The static offer is dropped before the base class disposes of the service locator, so its
  // packages go while the services still stand.
  void TearDown() override {
    FontsShopManager::ShopPackages(nullptr);
    ShopTest::TearDown();
  }

  void ServeFont(const std::string& path, std::string bytes) {
    server.Handle("GET", path, [bytes](const RecordedRequest&, httplib::Response& reply) {
      reply.set_content(bytes, "font/ttf");
    });
  }

  // Numbers the items from 1, so two paths give the ids "f1" and "f2". It registers no replies: a
  // path has to be served with ServeFont, or left unserved on purpose as "/fonts/missing.ttf" is.
  std::shared_ptr<ShopPackageModel> FontPackage(const std::string& uid, const std::vector<std::string>& paths) {
    auto package = std::make_shared<ShopPackageModel>();
    package->ShopItemUid(uid);
    package->Items(std::make_shared<ShopPackageModel::ItemList::element_type>());
    int n = 0;
    for (const auto& path : paths) {
      auto item = std::make_shared<Lumiva::AppManager::ShopPackageItemModel>();
      item->Id("f" + std::to_string(++n));
      item->Url(At(path));
      package->Items()->Add(item);
    }
    return package;
  }

  // A missing folder counts as no files. Directory iteration has no fixed order, so the names are
  // sorted before a test compares them.
  std::vector<std::string> FontFiles() const {
    std::vector<std::string> names;
    const auto folder = folders.Local() / "Fonts";
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Keeps the order of the list, so a position found among the titles is also the position of the
  // font.
  std::vector<std::string> Titles(const FontsShopManager::Fonts& fonts) const {
    std::vector<std::string> titles;
    for (const auto& font : fonts) titles.push_back(font->Icon().value_or(""));
    return titles;
  }

  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<FontsShopManager> manager = std::make_shared<FontsShopManager>();
};

// Of the six entries, "package_neon_fonts" and "Banner Fonts" are never offered. The exclusion is
// case-sensitive, so "package_NEON_fonts" stays, and the repeated "pack_a" stays too: four remain
// when nothing is installed.
const char* const kFontCatalogue = R"([
  {"type":"fonts","shop_item_uid":"package_neon_fonts","name":"Neon"},
  {"type":"fonts","shop_item_uid":"Banner Fonts","name":"Banner"},
  {"type":"fonts","shop_item_uid":"package_NEON_fonts","name":"Neon, other case"},
  {"type":"fonts","shop_item_uid":"pack_a","name":"A"},
  {"type":"fonts","shop_item_uid":"pack_b","name":"B"},
  {"type":"fonts","shop_item_uid":"pack_a","name":"A again"}])";

std::vector<std::string> Uids(const FontsShopManager::PackageList& packages) {
  std::vector<std::string> uids;
  for (const auto& package : *packages) uids.push_back(package->ShopItemUid().value_or(""));
  return uids;
}

}  // namespace

// Six entries lose the two excluded ones and one "pack_a", which leaves three in catalogue order.
// The blank line and "unknown" in the package file match nothing and do no harm.
TEST_F(FontsShopManagerTest, OffersThePackagesNeitherExcludedNorInstalledOncePerRun) {
  ServeCatalogue("fonts", kFontCatalogue);
  Lumiva::Testing::WriteText(folders.Local() / "FontPackages.txt", "pack_a\r\n\r\nunknown\n");
  auto first = manager->GetPackages("fonts", "TextArt");
  // Asks through a second manager before the first answer is awaited, so the two calls can share
  // one list only through static state. The test's pointer to that manager ends with this
  // statement, while the task is awaited later.
  auto meeting = std::make_shared<FontsShopManager>()->GetPackages("fonts", "TextArt");
  auto packages = Await(first);
  EXPECT_EQ(Await(meeting), packages);
  // Only the first "pack_a" goes for its one line.
  EXPECT_EQ(Uids(packages), (std::vector<std::string>{"package_NEON_fonts", "pack_b", "pack_a"}));
  EXPECT_EQ(FontsShopManager::ShopPackages(), packages);
  // A call made after the list is set gets the same list object, so three calls cost one request.
  EXPECT_EQ(Await(manager->GetPackages("fonts", "TextArt")), packages);
  EXPECT_EQ(server.CountRequests("/shop/categories/fonts"), 1u);
}

// The reply claims success but has no "response" list. For fonts that is an exception, unlike
// ShopManager, which answers with an empty list; storing an empty offer here would hide the shop
// for the rest of the run.
TEST_F(FontsShopManagerTest, AFailedCatalogueLeavesTheListUnsetSoTheNextCallAsksAgain) {
  server.Handle("GET", "/shop/categories/fonts", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success"})", "application/json");
  });
  EXPECT_THROW(Await(manager->GetPackages("fonts", "TextArt")), Platform::Runtime::ArgumentNullException);
  EXPECT_EQ(FontsShopManager::ShopPackages(), nullptr);
  ServeCatalogue("fonts", kFontCatalogue);
  EXPECT_EQ(Await(manager->GetPackages("fonts", "TextArt"))->Count(), 4u);
  EXPECT_EQ(server.CountRequests("/shop/categories/fonts"), 2u);
}

TEST_F(FontsShopManagerTest, MissingOrUnreadablePackageFileMeansNoneInstalled) {
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("TextArt")).empty());
  // A directory under the file's name exists but cannot be read as text, which separates the
  // unreadable case from the missing one above.
  std::filesystem::create_directories(folders.Local() / "FontPackages.txt");
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("TextArt")).empty());
  EXPECT_EQ(Await(manager->GetShopCachedItemById(nullptr, "TextArt", "x")), nullptr);
  EXPECT_THROW(manager->FilterFontPackages(nullptr), Platform::Runtime::ArgumentNullException);
}

// Three fonts are served: two faces with the same family name, and one whose family name looks
// like a path. The addresses also carry a query and an upper-case extension, and neither may reach
// the file names.
TEST_F(FontsShopManagerTest, APackageInstallsItsFacesUnderSafeNamesAndLeavesTheOffer) {
  ServeCatalogue("fonts", R"([{"type":"fonts","shop_item_uid":"pack_a"},{"type":"fonts","shop_item_uid":"pack_b"}])");
  auto offered = Await(manager->GetPackages("fonts", "TextArt"));
  ServeFont("/fonts/Sans.ttf", Bytes(kDejaVu / "DejaVuSans.ttf"));
  ServeFont("/fonts/SansBold.TTF", Bytes(kDejaVu / "DejaVuSans-Bold.ttf"));
  ServeFont("/fonts/odd.ttf", Renamed(Bytes(kDejaVu / "DejaVuSans.ttf"), "../../xxxxx"));
  // The offered package itself leaves the offer.
  auto package = (*offered)[0];
  package->Items(FontPackage("pack_a", {"/fonts/Sans.ttf?v=2", "/fonts/SansBold.TTF", "/fonts/odd.ttf"})->Items());
  EXPECT_TRUE(Await(manager->DownloadPackage(package, "TextArt")));

  const auto files = FontFiles();
  ASSERT_EQ(files.size(), 3u) << "two faces of one family keep a file each";
  for (const auto& name : files) {
    EXPECT_TRUE(name.ends_with(".ttf")) << name;
    EXPECT_EQ(name.find('?'), std::string::npos) << name;
  }
  // "../../xxxxx" loses its slashes and leading dots: one name inside "Fonts".
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const auto& f) { return f.starts_with("xxxxx-"); }), 1);
  // The family name is followed by a dash and a suffix that tells the faces apart; by family name
  // alone, the second face would overwrite the first.
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const auto& f) { return f.starts_with("DejaVu Sans-"); }), 2);
  // Nothing left the folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.Local())) {
    EXPECT_EQ(entry.path().string().find(".."), std::string::npos) << entry.path();
  }
  EXPECT_EQ(Lumiva::Testing::ReadText(folders.Local() / "FontPackages.txt"), "pack_a\n");
  // The list handed out earlier is itself changed, so a holder of it sees "pack_a" go without
  // asking again.
  EXPECT_EQ(Uids(offered), std::vector<std::string>{"pack_b"});

  // The next run no longer offers it and lists its fonts as from the shop.
  FontsShopManager::ShopPackages(nullptr);
  // The server still lists "pack_a", so its absence here comes from "FontPackages.txt" and not
  // from the catalogue.
  EXPECT_EQ(Uids(Await(std::make_shared<FontsShopManager>()->GetPackages("fonts", "TextArt"))),
            std::vector<std::string>{"pack_b"});
  Await(FontsShopManager::GetCachedItems());
  const auto fonts = FontsShopManager::LocalFonts();
  EXPECT_EQ(fonts.size(), FontsShopManager::BuiltInFonts().size() + 3);
  int fromShop = 0;
  for (const auto& font : fonts) {
    if (!font->IsFromShop()) continue;
    ++fromShop;
    EXPECT_TRUE(font->SettingTitleKey()->starts_with("ms-appdata:///local/Fonts/")) << *font->SettingTitleKey();
    // The text after "#" is the family name, which for an installed font equals its title.
    EXPECT_TRUE(font->SettingTitleKey()->ends_with("#" + *font->Icon()));
  }
  EXPECT_EQ(fromShop, 3);
  const auto titles = Titles(fonts);
  // Two faces share one title, so a title does not identify a font; the key does, because it holds
  // the file name.
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "DejaVu Sans"), 2);
}

TEST_F(FontsShopManagerTest, AFailingFontKeepsTheEarlierOnesAndRecordsNothing) {
  ServeFont("/fonts/Sans.ttf", Bytes(kDejaVu / "DejaVuSans.ttf"));
  ServeFont("/fonts/web.woff", "woff");
  ServeFont("/fonts/broken.ttf", "not a font");
  // The good font comes first in each round, so it is stored before the bad one fails. The folder
  // still holds one file after three rounds, which means that the same font lands under the same
  // name again.
  for (const auto& bad : {"/fonts/web.woff", "/fonts/broken.ttf", "/fonts/missing.ttf"}) {
    auto package = FontPackage("pack_a", {"/fonts/Sans.ttf", bad});
    EXPECT_ANY_THROW(Await(manager->DownloadPackage(package, "TextArt"))) << bad;
    EXPECT_EQ(FontFiles().size(), 1u) << bad;
    EXPECT_FALSE(std::filesystem::exists(folders.Local() / "FontPackages.txt")) << bad;
  }
  // The ".woff" address is refused by its extension: the server would have answered, yet was never
  // asked.
  EXPECT_EQ(server.CountRequests("/fonts/web.woff"), 0u);
  EXPECT_FALSE(Await(manager->DownloadPackage(FontPackage("empty", {}), "TextArt")));
  // The package file holds one uid per line, so "a\nb" would read back as two packages, "a" and
  // "b".
  auto unsafe = FontPackage("a\nb", {"/fonts/Sans.ttf"});
  EXPECT_THROW(Await(manager->DownloadPackage(unsafe, "TextArt")), Platform::Runtime::ArgumentException);
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "FontPackages.txt"));
}

// The number 53 is the size of the built-in table. Adding a built-in font changes it here and in
// the tests below, along with the sums 57 and 54.
TEST_F(FontsShopManagerTest, TheFontListHoldsTheBuiltInFontsAndTheInstalledOnesSortedByTitle) {
  Await(FontsShopManager::GetCachedItems());
  auto fonts = FontsShopManager::LocalFonts();
  ASSERT_EQ(fonts.size(), 53u);
  EXPECT_EQ(fonts.front()->Icon(), "Archivo Black");
  auto titles = Titles(fonts);
  EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
  // The order compares bytes, not letters regardless of case: after "W", "A" (0x41) sorts before
  // "a" (0x61). Ignoring case, "Waiting" would come first, as "i" precedes "n".
  EXPECT_LT(std::find(titles.begin(), titles.end(), "WANNABEME"),
            std::find(titles.begin(), titles.end(), "Waiting for the Sunrise"));
  const auto madZine = std::find(titles.begin(), titles.end(), "MadZine") - titles.begin();
  EXPECT_EQ(fonts[madZine]->SettingTitleKey(),
            "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_2.otf#F2F MadZine LT Std Dirt");
  EXPECT_FALSE(fonts[madZine]->IsFromShop());

  const auto folder = folders.Local() / "Fonts";
  // Four of the six names are fonts; "notes.txt" and "half.ttf.part" are skipped by extension. A
  // dash with eight hexadecimal digits is cut from the title, so "Bold-Face-0123abcd" gives
  // "Bold-Face", while "Short-1a2b" has four digits and stays whole.
  for (const auto& name : {"Lato-1a2b3c4d.ttf", "Amatic.ttf", "Bold-Face-0123abcd.OTF", "notes.txt", "half.ttf.part",
                           "Short-1a2b.ttf"}) {
    Lumiva::Testing::WriteText(folder / name, "font");
  }
  // Subfolders are not searched, so "Mine" must not appear.
  std::filesystem::create_directories(folder / "MyFonts");
  Lumiva::Testing::WriteText(folder / "MyFonts" / "Mine.ttf", "font");
  // A second reading replaces the list: 53 + 4 = 57, where appending would give 110.
  Await(FontsShopManager::GetCachedItems());
  fonts = FontsShopManager::LocalFonts();
  ASSERT_EQ(fonts.size(), 57u);
  titles = Titles(fonts);
  EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
  // The title must be present: for an absent one the index would lie one past the last font.
  auto entry = [&](const std::string& title) { return fonts[std::find(titles.begin(), titles.end(), title) - titles.begin()]; };
  ASSERT_NE(std::find(titles.begin(), titles.end(), "Lato"), titles.end());
  EXPECT_EQ(entry("Lato")->SettingTitleKey(), "ms-appdata:///local/Fonts/Lato-1a2b3c4d.ttf#Lato");
  EXPECT_EQ(entry("Amatic")->SettingTitleKey(), "ms-appdata:///local/Fonts/Amatic.ttf#Amatic");
  EXPECT_TRUE(entry("Amatic")->IsFromShop());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Bold-Face"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Short-1a2b"), titles.end());
  EXPECT_EQ(std::find(titles.begin(), titles.end(), "Mine"), titles.end());
}

// When listing fails, the fonts come back in table order, not sorted by title, so this order tells
// the failure apart from an empty folder.
TEST_F(FontsShopManagerTest, AnUnlistableFolderKeepsTheBuiltInFontsInTableOrder) {
  Lumiva::Testing::WriteText(folders.Local() / "Fonts", "a file where the folder should be");
  Await(FontsShopManager::GetCachedItems());
  const auto fonts = FontsShopManager::LocalFonts();
  ASSERT_EQ(fonts.size(), 53u);
  const auto& table = FontsShopManager::BuiltInFonts();
  for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i]->Icon(), std::string(table[i].title));
  // The log record is waited for with the dispatcher running, as it need not be there when the
  // await ends.
  dispatcher->RunUntil([&] { return !log->records.empty(); });
}

TEST_F(FontsShopManagerTest, TheCataloguesRegistrationFillsTheShopSeams) {
  // Registration fills process-wide slots, so this guard has to live until the end of the test.
  Lumiva::Testing::RestoreGlobalSlots slots;
  LumivaPro::Catalogues::ProvideServices();
  EXPECT_EQ(LumivaPro::Network::IGeneralDownloader::Shop(), Lumiva::Network::Shop::ShopDownloader::Instance());
  EXPECT_NE(Lumiva::AppManager::IShopPackageSource::Current(), nullptr);
  auto installed = Lumiva::AppManager::IInstalledFonts::Current();
  ASSERT_NE(installed, nullptr);
  Lumiva::Testing::WriteText(folders.Local() / "Fonts" / "Lato-1a2b3c4d.ttf", "font");
  Await(installed->GetCachedItems());
  EXPECT_EQ(installed->LocalFonts(), FontsShopManager::LocalFonts());
  EXPECT_EQ(installed->LocalFonts().size(), 54u);

  ServeCatalogue("stickers", R"([{"type":"stickers","shop_item_uid":"p1"}])");
  auto packages = Await(Lumiva::AppManager::IShopPackageSource::Current()->GetPackages("stickers", "Sticker"));
  ASSERT_EQ(packages.size(), 1u);
  // The interface hands out base pointers; the cast shows that the shop's own model is behind
  // them.
  EXPECT_NE(std::dynamic_pointer_cast<ShopPackageModel>(packages[0]), nullptr);
}

TEST_F(FontsShopManagerTest, EveryBuiltInFontHasAReadableFileInThePackage) {
  const auto& table = FontsShopManager::BuiltInFonts();
  ASSERT_EQ(table.size(), 53u);
  for (const auto& font : table) {
    const std::string source(font.source);
    // Only the part before "#" names the file; the family name behind it is no part of the path.
    const auto path = Platform::Storage::PathResolver::FromApplicationUri(source.substr(0, source.find('#')));
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_TRUE(Lumiva::Services::Drawing::DxHelper::GetFontName(path.string()).has_value()) << path;
    EXPECT_TRUE(std::filesystem::exists(path.parent_path() / "fonts-dejavu-core.copyright") ||
                std::filesystem::exists(path.parent_path() / "fonts-liberation2.copyright"))
        << path;
  }
}
