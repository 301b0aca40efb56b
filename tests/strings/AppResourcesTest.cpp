/*
 * Checks the localised texts: which table a culture name selects, what is read when that table
 * lacks a key, and how names, keys and tables map to one another. The selected culture is static
 * state shared by the whole process, so the fixture clears it around each test. Tables are told
 * apart by address, and also by one message whose apostrophe is curly in the default and en-US
 * tables but straight in the en table. The last group covers the attribute that holds a culture
 * tag.
 */
#include "strings/AppResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using LocalizeRes::Resources::AppResources;
using LocalizeRes::Resources::kTextKeyCount;
using LocalizeRes::Resources::NameOf;
using LocalizeRes::Resources::TextKey;
using LocalizeRes::Resources::TextKeyFromName;
using LocalizeRes::Resources::TextTable;

namespace {

using Field = const TextTable& (AppResources::*)() const noexcept;

// Turns a pointer to a table accessor into the table's address, with null standing for "no table".
// Comparing addresses works because an accessor returns a reference to the same table on each
// call.
const TextTable* TableOf(Field field) {
  return field == nullptr ? nullptr : &(AppResources::Instance().get()->*field)();
}

// The two differ only in the apostrophe, so reading this one message reveals which English table
// answered.
constexpr std::string_view kTypographic = "Can\u2019t load the item, please reinstall the package";
constexpr std::string_view kStraight = "Can't load the item, please reinstall the package";

// Every test starts and ends with no culture selected.
class AppResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { AppResources::Culture(std::string()); }
  void TearDown() override { AppResources::Culture(std::string()); }
};

}  // namespace

TEST_F(AppResourcesTest, TheRegistryNamesEachTableOnceUnderItsLowerCasedTag) {
  const std::vector<std::pair<std::string, Field>> expected = {
      {"ar", &AppResources::Strings_ar},       {"bn", &AppResources::Strings_bn},
      {"de", &AppResources::Strings_de},       {"", &AppResources::Strings},
      {"en-us", &AppResources::Strings_en_us}, {"en", &AppResources::Strings_en},
      {"es", &AppResources::Strings_es},       {"fr", &AppResources::Strings_fr},
      {"hi", &AppResources::Strings_hi},       {"hy", &AppResources::Strings_hy},
      {"id", &AppResources::Strings_id},       {"it", &AppResources::Strings_it},
      {"ja", &AppResources::Strings_ja},       {"ko", &AppResources::Strings_ko},
      {"pl", &AppResources::Strings_pl},       {"pt", &AppResources::Strings_pt},
      {"ru", &AppResources::Strings_ru},       {"th", &AppResources::Strings_th},
      {"tr", &AppResources::Strings_tr},       {"ur", &AppResources::Strings_ur},
      {"vi", &AppResources::Strings_vi},       {"zh-hans", &AppResources::Strings_zh_hans},
      {"zh", &AppResources::Strings_zh},
  };
  const auto& registry = AppResources::PrimaryLoacalizedStrings();
  // With equal sizes and each expected name found below, the registry can hold no further entry. A
  // new language therefore needs a row here too.
  EXPECT_EQ(registry.size(), expected.size());
  for (const auto& [name, field] : expected) {
    const auto found = registry.find(name);
    ASSERT_NE(found, registry.end()) << '"' << name << '"';
    EXPECT_EQ(found->second, TableOf(field)) << '"' << name << '"';
  }
}

TEST_F(AppResourcesTest, TheEnglishTablesHoldTheirKeys) {
  const auto instance = AppResources::Instance();
  EXPECT_EQ(instance->Strings().Count(), kTextKeyCount);
  // Fixed totals: adding or removing a text in either table means changing its number here.
  EXPECT_EQ(instance->Strings_en_us().Count(), 845u);
  EXPECT_EQ(instance->Strings_en().Count(), 307u);
  EXPECT_EQ(instance->Strings_en().Find("gen_cant_load_item"), kStraight);
  // These two keys are missing from the en table, which makes them fit for the fallback checks
  // further down.
  EXPECT_FALSE(instance->Strings_en().ContainsKey("add_remix"));
  EXPECT_FALSE(instance->Strings_en().ContainsKey("win_hot"));
}

TEST_F(AppResourcesTest, EveryKeyIsFoundByItsNameAndReadsItsEnglishTextWithNoCulture) {
  const auto instance = AppResources::Instance();
  // Keys are cast straight from the index, so the enumeration must run from 0 to kTextKeyCount - 1
  // without gaps.
  for (std::size_t i = 0; i < kTextKeyCount; ++i) {
    const auto key = static_cast<TextKey>(i);
    const auto name = NameOf(key);
    EXPECT_EQ(TextKeyFromName(name), key) << name;
    EXPECT_FALSE(AppResources::Text(key).empty()) << name;
    EXPECT_EQ(AppResources::Text(key), instance->Strings().Find(key)) << name;
    EXPECT_EQ(AppResources::Text(key), instance->Strings_en_us().Find(key)) << name;
  }
  // Near misses. Lookup is exact in case and spacing, and an accessor's spelling need not be a key
  // name: template_() has its underscore because template is a C++ keyword.
  for (const char* other : {"", "GEN_OK", "win_density", "gen_ok ", "template_", "btn_login", "zzz"}) {
    EXPECT_FALSE(TextKeyFromName(other)) << '"' << other << '"';
  }
}

TEST_F(AppResourcesTest, AccessorsGiveTheCatalogueTextsAsStored) {
  // Texts are compared raw: placeholders such as %1$s and the backslash before @name come back
  // unprocessed.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {AppResources::gen_cancel(), "Cancel"},
      {AppResources::gen_close(), "Close"},
      {AppResources::gen_network_enable_msg(),
       "This application requires network access. Enable mobile network or Wi-Fi to use this "
       "feature."},
      {AppResources::gen_All(), "All"},
      {AppResources::win_Density(), "Density"},
      {AppResources::template_(), "Template"},
      {AppResources::gen_cant_load_item(), kTypographic},
      {AppResources::msg_downloading(), "Downloading\u2026"},
      {AppResources::share_say_something_with(), "Say something with #tag \\@name"},
      {AppResources::win_access_by_tapping(),
       "Quickly access your images by tapping on image to \"add\" to \"Recently Used\""},
      {AppResources::win_participate(), "Partcipate"},
      {AppResources::unblock_user_success(), "You have successfully unblocked %s !"},
      {AppResources::notification_following_group_liked(), "%1$s liked %2$s images"},
      {AppResources::gen_seconds_short(), "s"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
  // Two keys may share one text and must still remain separate keys.
  EXPECT_EQ(AppResources::gen_export(), AppResources::gen_share());
  EXPECT_NE(TextKeyFromName("gen_export"), TextKeyFromName("gen_share"));
}

struct Selection {
  std::optional<std::string> culture;
  Field table;  // null: no table selected
};

// Deriving from the fixture above gives each parameter a cleared culture before and after its run.
class CultureSelectionTest : public AppResourcesTest,
                             public ::testing::WithParamInterface<Selection> {};

// The name is read back exactly as it was set, even when the lookup lower-cases it ("EN-us") or
// finds no table ("nl-NL").
TEST_P(CultureSelectionTest, SelectsTheNearestTableAndReadsTheNameBack) {
  AppResources::Culture(GetParam().culture);
  EXPECT_EQ(AppResources::Culture(), GetParam().culture);
  EXPECT_EQ(AppResources::CurrentTable(), TableOf(GetParam().table));
}

// The whole lower-cased name is tried first, then just the part before the first hyphen:
// "zh-Hans-CN" misses as a whole and goes straight to "zh". "en_US" has no hyphen to cut at, and "
// en-US" keeps its leading space, so neither finds a table. The literal "\xC4\xB0" "D" is split
// because D is a hexadecimal digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Names, CultureSelectionTest,
    ::testing::Values(
        Selection{"de", &AppResources::Strings_de},
        Selection{"de-DE", &AppResources::Strings_de},
        Selection{"en-US", &AppResources::Strings_en_us},
        Selection{"EN-us", &AppResources::Strings_en_us},
        Selection{"en", &AppResources::Strings_en},
        Selection{"en-GB", &AppResources::Strings_en},
        Selection{"en-US ", &AppResources::Strings_en},  // the whole name misses, "en" hits
        Selection{"zh-Hans", &AppResources::Strings_zh_hans},
        Selection{"ZH-HANS", &AppResources::Strings_zh_hans},
        Selection{"zh-Hans-CN", &AppResources::Strings_zh},  // never the intermediate "zh-hans"
        Selection{"zh-CN", &AppResources::Strings_zh},
        Selection{"zh-Hant-TW", &AppResources::Strings_zh},
        Selection{"pt-PT", &AppResources::Strings_pt},
        Selection{"ID", &AppResources::Strings_id},  // ASCII lower-casing, whatever the locale
        Selection{"-", &AppResources::Strings},
        Selection{"-x", &AppResources::Strings},
        Selection{"in", nullptr},
        Selection{"en_US", nullptr},
        Selection{" en-US", nullptr},
        Selection{"nl-NL", nullptr},
        Selection{"\xC4\xB0" "D", nullptr},  // a capital I with a dot is no ASCII letter
        Selection{"", nullptr},
        Selection{" \t", nullptr},
        Selection{"\xE3\x80\x80", nullptr},  // ideographic space
        Selection{std::nullopt, nullptr}));

TEST_F(AppResourcesTest, AFailedSelectionClearsThePreviousOne) {
  AppResources::Culture("de");
  ASSERT_NE(AppResources::CurrentTable(), nullptr);
  // A miss must not leave German selected. The name is stored all the same, so name and table can
  // disagree in this way.
  AppResources::Culture("in");
  EXPECT_EQ(AppResources::CurrentTable(), nullptr);
  EXPECT_EQ(AppResources::Culture(), "in");
}

TEST_F(AppResourcesTest, AKeyTheSelectedTableLacksReadsItsEnglishText) {
  // "en-GB" selects the en table. It has its own text for the first key, but add_remix and win_hot
  // are missing there and come from the default table.
  AppResources::Culture("en-GB");
  EXPECT_EQ(AppResources::gen_cant_load_item(), kStraight);
  EXPECT_EQ(AppResources::gen_ok(), "OK");
  EXPECT_EQ(AppResources::add_remix(), "+ Add Remix");
  EXPECT_EQ(AppResources::effect_auto(), "Auto");
  EXPECT_EQ(AppResources::win_hot(), "Hot");

  AppResources::Culture("de");
  EXPECT_EQ(AppResources::win_hot(), "Hot");
  EXPECT_EQ(AppResources::win_canvas(), "Canvas");
  AppResources::Culture("ar");
  EXPECT_EQ(AppResources::win_lumiva_fonts(), "LUMIVA FONTS");

  AppResources::Culture("en-US");
  EXPECT_EQ(AppResources::gen_cant_load_item(), kTypographic);
}

struct GetStringCase {
  std::string selected;
  std::string key;
  // The outer level says whether a culture is passed at all, the inner one whether it has a value.
  // Rows that pass "no culture" wrap nullopt in a typed optional, as a bare nullopt would leave
  // the outer level unset and pick the one-argument form.
  std::optional<std::optional<std::string>> culture;  // unset: the one-argument form
  std::optional<std::string_view> expected;
};

TEST_F(AppResourcesTest, GetStringFallsBackToTheDefaultTableAndLeavesTheSelection) {
  const std::vector<GetStringCase> cases = {
      {"", "gen_ok", {}, "OK"},
      {"", "gen_cant_load_item", {}, kTypographic},
      {"en-GB", "gen_cant_load_item", {}, kStraight},
      {"en-GB", "win_hot", {}, "Hot"},
      {"en-GB", "btn_login", {}, std::nullopt},
      {"", "GEN_OK", {}, std::nullopt},
      {"", "", {}, std::nullopt},
      {"", "gen_cant_load_item", std::optional<std::string>("en"), kStraight},
      {"de", "gen_cant_load_item", std::optional<std::string>("EN-gb"), kStraight},
      {"en", "gen_cant_load_item", std::optional<std::string>("EN"), kStraight},
      {"en", "gen_cant_load_item", std::optional<std::string>(std::nullopt), kTypographic},
      {"en", "gen_cant_load_item", std::optional<std::string>("en-US"), kTypographic},
      {"en", "gen_cant_load_item", std::optional<std::string>("nl"), kTypographic},
      {"", "win_hot", std::optional<std::string>("en"), "Hot"},
      {"", "btn_login", std::optional<std::string>("en"), std::nullopt},
  };
  // A culture passed to the call replaces the selection for that call only: with "de" selected,
  // "EN-gb" reads the en table. If the passed culture is empty of value or unknown, such as "nl",
  // the default table answers and not the selected one. A key that is in neither table gives no
  // value.
  for (const auto& c : cases) {
    AppResources::Culture(c.selected);
    const TextTable* selected = AppResources::CurrentTable();
    const auto actual = c.culture ? AppResources::GetString(c.key, *c.culture)
                                  : AppResources::GetString(c.key);
    EXPECT_EQ(actual, c.expected) << "selected \"" << c.selected << "\", key \"" << c.key << '"';
    EXPECT_EQ(AppResources::CurrentTable(), selected);
    EXPECT_EQ(AppResources::Culture(), c.selected);
  }
}

TEST_F(AppResourcesTest, TextsStayWholeWhileAnotherThreadSwitchesTheCulture) {
  // The two sets list what a reader may see at any moment. Which text goes with which name is not
  // checked, because the culture can change between two reads.
  const std::set<std::string_view> texts = {kStraight, kTypographic};
  const std::set<std::optional<std::string>> names = {"en", "en-US", "", std::nullopt};
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    // Readers only count mismatches, and the test thread asserts once at the end. The counters are
    // captured by reference, so the threads must be joined before this scope ends.
    readers.emplace_back([&] {
      while (!done.load()) {
        if (!texts.count(AppResources::gen_cant_load_item())) ++bad;
        if (!names.count(AppResources::Culture())) ++bad;
        if (LocalizeRes::Resources::AppResources::GetString("gen_ok") != "OK") ++bad;
      }
    });
  }
  // 2000 rounds over four names make 8000 switches while the readers run.
  for (int i = 0; i < 2000; ++i) {
    for (const auto& name : names) AppResources::Culture(name);
  }
  // Set before joining, since the readers loop until they see it and join() would otherwise never
  // return.
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(bad.load(), 0);
}

TEST(StringDictionaryAttributeTest, TheConstructorMakesBlankTagsEmptyAndTheSetterStoresAsGiven) {
  using Attribute = AppResources::StringDictionaryAttribute;
  // Only a wholly blank or absent tag becomes empty. " de " keeps its spaces, so the constructor
  // does not trim.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> made = {
      {"ar", "ar"}, {"zh-Hans", "zh-Hans"}, {" de ", " de "}, {"", ""}, {"   ", ""},
      {std::nullopt, ""},
  };
  for (const auto& [info, expected] : made) EXPECT_EQ(Attribute(info).CultureInfo(), expected);

  Attribute attribute("ar");
  // The setter skips that normalising: blanks stay blanks, and no value stays no value.
  attribute.CultureInfo("   ");
  EXPECT_EQ(attribute.CultureInfo(), "   ");
  attribute.CultureInfo(std::nullopt);
  EXPECT_EQ(attribute.CultureInfo(), std::nullopt);
}
