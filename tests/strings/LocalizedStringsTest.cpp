/*
 * Checks the lookup of texts by key name and the sharing of one table between LocalizedStrings
 * objects. The plain tests cover English and the answers for odd keys; the parameterised ones
 * choose a culture, make sure its table has texts, and then look up one key or compare two. All
 * lookups depend on the process-wide culture, which the base fixture clears around each test.
 */
#include "strings/LocalizedStrings.h"

#include <gtest/gtest.h>

using LocalizeRes::LocalizedStrings;
using LocalizeRes::Resources::AppResources;
using LocalizeRes::Resources::TextTable;

namespace {

class LocalizedStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { AppResources::Culture(std::string()); }
  void TearDown() override { AppResources::Culture(std::string()); }
};

// The fields are optional because null and empty are different inputs: a null culture is read back
// as null, while an empty one is read back as empty.
struct LookupCase {
  std::optional<std::string> culture;
  std::optional<std::string> key;
  std::optional<std::string> expected;
};

}  // namespace

// Compares pointers: separate objects, and repeated calls on one object, must return the same
// instance, not equal copies.
TEST_F(LocalizedStringsTest, EveryInstanceHandsOutTheOneTextTable) {
  const LocalizedStrings first;
  const LocalizedStrings second;
  EXPECT_EQ(first.LocalizedResources(), AppResources::Instance());
  EXPECT_EQ(second.LocalizedResources(), first.LocalizedResources());
  EXPECT_EQ(first.LocalizedResources(), first.LocalizedResources());
}

TEST_F(LocalizedStringsTest, GetLocalizedResourceByKeyAnswersAccessorNamesAndEchoesTheRest) {
  const std::string straight = "Can't load the item, please reinstall the package";
  // A null key gives an empty text, and a key that matches no name comes back as it was given.
  // Matching is exact: GEN_OK, " gen_ok" and win_density are echoed, while win_Density is found.
  // "Culture" is answered with the current culture in the letters it was set with, as EN-us shows,
  // but "Instance" is only echoed. Under en-GB, gen_cant_load_item changes from a curly to a
  // straight apostrophe.
  const std::vector<LookupCase> cases = {
      {"", std::nullopt, ""},
      {"", "", ""},
      {"", "gen_ok", "OK"},
      {"", "win_Density", "Density"},
      {"", "template", "Template"},
      {"", "gen_cant_load_item", "Can\u2019t load the item, please reinstall the package"},
      {"", "GEN_OK", "GEN_OK"},
      {"", "win_density", "win_density"},
      {"", " gen_ok", " gen_ok"},
      {"", "   ", "   "},
      {"", "Hardness", "Hardness"},
      {"", "Fade", "Fade"},
      {"", "template_", "template_"},
      {"", "Instance", "Instance"},
      {"", "Culture", ""},
      {"en-GB", "Culture", "en-GB"},
      {"en-GB", "gen_cant_load_item", straight},
      {"en-GB", "btn_login", "btn_login"},
      {"EN-us", "Culture", "EN-us"},
      {std::nullopt, "Culture", std::nullopt},
      {std::nullopt, "gen_ok", "OK"},
  };
  for (const auto& c : cases) {
    // Set for every row, so no row depends on the one before it.
    AppResources::Culture(c.culture);
    EXPECT_EQ(LocalizedStrings::GetLocalizedResourceByKey(c.key), c.expected)
        << "key " << c.key.value_or("(null)") << ", culture " << c.culture.value_or("(null)");
  }
}

// Texts that only a translated table gives.
struct TranslatedCase {
  std::string culture;
  std::string key;
  std::string other;  // the expected text, or for a pair the second key
};

// Takes the culture reset from LocalizedStringsTest and adds the parameter. A test must call
// SelectFilledTable before any lookup, since that call is what sets the culture.
class TranslatedTextTest : public LocalizedStringsTest,
                           public ::testing::WithParamInterface<TranslatedCase> {
 protected:
  // Selects the case's culture; false when that culture's table is missing or empty.
  static bool SelectFilledTable() {
    AppResources::Culture(GetParam().culture);
    const TextTable* table = AppResources::CurrentTable();
    return table != nullptr && table->Count() > 0;
  }
};

TEST_P(TranslatedTextTest, TheSelectedTableAnswers) {
  // Without this stop, a missing table would show up below as a wrong text rather than as the
  // absent table it is.
  ASSERT_TRUE(SelectFilledTable()) << GetParam().culture << " has no texts";
  EXPECT_EQ(LocalizedStrings::GetLocalizedResourceByKey(GetParam().key), GetParam().other);
}

// Regional names are used on purpose: zh-Hans-CN, de-DE and pt-BR each have to find the table of
// their language first.
INSTANTIATE_TEST_SUITE_P(
    Samples, TranslatedTextTest,
    ::testing::Values(TranslatedCase{"zh-Hans-CN", "gen_ok", "\u786E\u5B9A"},
                      TranslatedCase{"de-DE", "add_remix", "+ Remix hinzuf\u00FCgen"},
                      TranslatedCase{"pt-BR", "block_user_success", "Bloq. %s."}));

// Pairs of keys that share an English text but that a translated table words apart.
class WordedApartTest : public TranslatedTextTest {};

// Here `other` is a second key, not an expected text. Since both keys have the same English text,
// answers taken from English alone would be equal and fail.
TEST_P(WordedApartTest, TheTwoKeysDiffer) {
  ASSERT_TRUE(SelectFilledTable()) << GetParam().culture << " has no texts";
  EXPECT_NE(LocalizedStrings::GetLocalizedResourceByKey(GetParam().key),
            LocalizedStrings::GetLocalizedResourceByKey(GetParam().other));
}

// Bound to the derived fixture, so these pairs run only against the test above and not against
// TheSelectedTableAnswers, which would take the second key for an expected text.
INSTANTIATE_TEST_SUITE_P(
    Pairs, WordedApartTest,
    ::testing::Values(TranslatedCase{"de", "effect_param_blur", "effect_soften"},
                      TranslatedCase{"ja", "effect_param_blur", "effect_soften"},
                      TranslatedCase{"de", "effect_blendmode_exclusion",
                                     "effect_param_blendmode_exclusion"},
                      TranslatedCase{"de", "tool_clone", "effect_clone"}));
