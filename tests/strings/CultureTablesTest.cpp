/*
 * Checks which text table a culture name selects and what the accessors then return. Setting the
 * culture changes state shared by the whole process: CurrentTable gives the table that matches,
 * and the accessors read it, falling back to the English Strings table for a key it lacks. The
 * tests go from table sizes, through regional names, to single texts.
 */
#include <gtest/gtest.h>

#include "strings/AppResources.h"

using LocalizeRes::Resources::AppResources;
using LocalizeRes::Resources::TextTable;

namespace {

// The culture outlives a test, so it is emptied on both sides: no test starts with the culture of
// another one or leaves its own behind.
class CultureTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { AppResources::Culture(std::string()); }
  void TearDown() override { AppResources::Culture(std::string()); }
};

struct Translated {
  const char* culture;
  std::size_t keys;
  const char* lacked;  // a key the table does not translate
};

}  // namespace

TEST_F(CultureTablesTest, EachCultureReadsItsOwnTextsAndEnglishForWhatItLacks) {
  // The counts are exact, so adding or removing a key in a table means changing its number here.
  // The third value must be a key which that table lacks, as it is used to test the English
  // fallback.
  const Translated tables[] = {
      {"de", 824, "win_canvas"}, {"fr", 824, "win_canvas"}, {"es", 824, "win_canvas"},
      {"it", 824, "win_canvas"}, {"pt", 824, "win_canvas"}, {"pl", 824, "win_canvas"},
      {"ru", 824, "win_canvas"}, {"tr", 824, "win_canvas"}, {"id", 823, "win_lumiva_fonts"},
      {"vi", 824, "win_canvas"}, {"ja", 824, "win_canvas"}, {"ko", 824, "win_canvas"},
      {"zh", 839, "win_jitter_blur"}, {"zh-Hans", 823, "win_lumiva_fonts"}, {"th", 824, "win_canvas"},
      {"ar", 823, "win_lumiva_fonts"}, {"ur", 823, "win_lumiva_fonts"}, {"hi", 824, "win_canvas"},
      {"bn", 824, "win_canvas"}, {"hy", 824, "win_canvas"},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(table.culture);
    AppResources::Culture(table.culture);
    const TextTable* current = AppResources::CurrentTable();
    // Ends the test on a null table, because the lines below dereference it.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Count(), table.keys);
    EXPECT_NE(AppResources::gen_delete(), "Delete") << "a translated word";
    // Together with the check above, this shows that the accessor took its text from the selected
    // table and not from the English one.
    EXPECT_EQ(AppResources::gen_delete(), current->Find("gen_delete"));
    EXPECT_FALSE(current->ContainsKey(table.lacked));
    EXPECT_EQ(AppResources::GetString(table.lacked), AppResources::Instance()->Strings().Find(table.lacked));
    EXPECT_EQ(AppResources::gen_free_to_edit(), "#FREETOEDIT") << "kept in English";
  }
}

TEST_F(CultureTablesTest, RegionalNamesFindTheirLanguage) {
  // Pairs a culture name with the member function that returns the expected table. Only zh-Hans
  // itself, in either letter case, selects the zh_hans table; the longer zh-Hans-CN goes to zh, as
  // do zh-CN and zh-Hant-TW.
  const std::pair<const char*, const TextTable& (AppResources::*)() const noexcept> cases[] = {
      {"de-DE", &AppResources::Strings_de},      {"pt-PT", &AppResources::Strings_pt},
      {"id-ID", &AppResources::Strings_id},      {"zh-Hans", &AppResources::Strings_zh_hans},
      {"ZH-HANS", &AppResources::Strings_zh_hans}, {"zh-Hans-CN", &AppResources::Strings_zh},
      {"zh-Hant-TW", &AppResources::Strings_zh}, {"zh-CN", &AppResources::Strings_zh},
      {"ar-EG", &AppResources::Strings_ar},
  };
  for (const auto& [culture, table] : cases) {
    AppResources::Culture(culture);
    // Compares addresses, so a different table with the same texts would not pass.
    EXPECT_EQ(AppResources::CurrentTable(), &(AppResources::Instance().get()->*table)()) << culture;
  }
}

TEST_F(CultureTablesTest, WorkedExamplesOfTheTables) {
  AppResources::Culture("de-DE");
  // The German table lacks win_canvas, so this is the English text; the next line is a text of its
  // own.
  EXPECT_EQ(AppResources::win_canvas(), "Canvas");
  EXPECT_EQ(AppResources::add_remix(), "+ Remix hinzuf\u00fcgen");

  AppResources::Culture("zh-CN");
  EXPECT_NE(AppResources::win_canvas(), "Canvas");
  // The opposite case to German: the zh table has win_canvas but lacks win_jitter_blur, which
  // therefore comes from English.
  EXPECT_EQ(AppResources::win_jitter_blur(), AppResources::Instance()->Strings().Find("win_jitter_blur"));
  EXPECT_EQ(AppResources::gen_ok(), "\u786e\u5b9a");

  AppResources::Culture("ar");
  EXPECT_EQ(AppResources::win_lumiva_fonts(), "LUMIVA FONTS");
  AppResources::Culture("bn");
  EXPECT_NE(AppResources::win_lumiva_fonts(), "LUMIVA FONTS");

  AppResources::Culture("pt-BR");
  EXPECT_EQ(AppResources::block_user_success(), "Bloq. %s.");

  AppResources::Culture("ja");
  // These two keys share one English text, so they can only differ if the selected table supplies
  // a wording.
  EXPECT_NE(AppResources::effect_param_blur(), AppResources::effect_soften());
  AppResources::Culture("de");
  EXPECT_NE(AppResources::effect_param_blur(), AppResources::effect_soften());
  EXPECT_NE(AppResources::effect_blendmode_exclusion(), AppResources::effect_param_blendmode_exclusion());
  EXPECT_NE(AppResources::tool_clone(), AppResources::effect_clone());

  AppResources::Culture("in");
  EXPECT_EQ(AppResources::CurrentTable(), nullptr) << "\"in\" names no table";
}
