/*
 * Checks languages, regions, cultures, number and date text, time zones and white space. Tests
 * whose answers depend on the process environment derive from EnvironmentTest, which clears the
 * locale variables and the override store first, so that each test sets just what it needs. The
 * others name their culture or use the invariant one and run without the fixture. The environment
 * belongs to the whole process, so the fixture tests can't share it with tests running on other
 * threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/globalization/NumberText.h"
#include "platform/globalization/RegionInfo.h"
#include "platform/globalization/TimeZoneInfo.h"
#include "platform/globalization/UnicodeText.h"
#include "platform/runtime/Exceptions.h"

using namespace Platform::Globalization;

namespace {

// Sets the locale variables for one test and puts the old ones back afterwards.
class EnvironmentTest : public ::testing::Test {
 protected:
  // Only variables that were set get an entry in saved_, which lets TearDown tell an unset
  // variable from one set to an empty text. The value is copied into a string before unsetenv,
  // since the pointer from getenv need not outlive that call.
  void SetUp() override {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
      unsetenv(name);
    }
    ApplicationLanguages::SetOverrideStore(nullptr, nullptr);
  }
  void TearDown() override {
    for (const char* name : kNames) {
      unsetenv(name);
      if (auto it = saved_.find(name); it != saved_.end()) setenv(name, it->second.c_str(), 1);
    }
    // A test's store may hold references to its local variables, which are gone by now; dropping
    // it here keeps later tests from calling into them.
    ApplicationLanguages::SetOverrideStore(nullptr, nullptr);
  }
  static void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "TZ"};
  std::map<std::string, std::string> saved_;
};

// The two empty classes only give the tests suite names of their own; both inherit the saving and
// restoring.
class LanguagesTest : public EnvironmentTest {};
class ZoneTest : public EnvironmentTest {};

}  // namespace

TEST(LanguageTagTest, PosixLocalesBecomeLanguageTags) {
  // The encoding after the dot is dropped, and so is a modifier such as @euro, but @latin names a
  // script and becomes Latn between language and region. C and POSIX name no language and give an
  // empty tag.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de-DE"}, {"en_US", "en-US"},     {"pt_BR.utf8@euro", "pt-BR"},
      {"zh_CN.GB2312", "zh-CN"}, {"sr_RS@latin", "sr-Latn-RS"}, {"fr", "fr"},
      {"C", ""},                {"C.UTF-8", ""},        {"POSIX", ""},
      {"", ""},                 {"1234", ""},
  };
  for (const auto& [locale, tag] : cases) EXPECT_EQ(ApplicationLanguages::LanguageTagFromLocale(locale), tag) << locale;
}

TEST_F(LanguagesTest, PreferredLanguagesFollowTheLocaleAndAreNeverEmpty) {
  EXPECT_EQ(ApplicationLanguages::PreferredLanguages(), std::vector<std::string>{"en-US"});

  Set("LANG", "C");
  Set("LANGUAGE", "de_DE:fr");
  EXPECT_EQ(ApplicationLanguages::PreferredLanguages(), std::vector<std::string>{"en-US"})
      << "LANGUAGE does not count under the C locale";

  // The LANGUAGE list set above now counts: its entries come first, in order, and the language of
  // LANG follows as the last choice.
  Set("LANG", "it_IT.UTF-8");
  EXPECT_EQ(ApplicationLanguages::PreferredLanguages(), (std::vector<std::string>{"de-DE", "fr", "it-IT"}));

  // LC_ALL outranks LANG, which still says Italian. LANGUAGE has to go first, or its German and
  // French would lead the list.
  Set("LC_ALL", "tr_TR.UTF-8");
  unsetenv("LANGUAGE");
  EXPECT_EQ(ApplicationLanguages::PreferredLanguages(), std::vector<std::string>{"tr-TR"});
  EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "TR");
}

TEST_F(LanguagesTest, NoLanguageMeansUnitedStatesEnglish) {
  Set("LANG", "C.UTF-8");
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "en-US");
  EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "US");
  // The language alone doesn't pick a region: de gives US here, not DE.
  Set("LANG", "de");
  EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "US") << "a language without a region";
}

TEST_F(LanguagesTest, TheOverrideWinsAndIsKeptByItsStore) {
  Set("LANG", "de_DE.UTF-8");
  std::string stored = "ja";
  // The store is a pair of functions, one to read and one to write. Both capture the local string
  // by reference, so the test can see what the setter wrote.
  ApplicationLanguages::SetOverrideStore([&] { return stored; }, [&](const std::string& v) { stored = v; });
  EXPECT_EQ(ApplicationLanguages::PrimaryLanguageOverride(), "ja");
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "ja");
  ApplicationLanguages::PrimaryLanguageOverride("fr-FR");
  EXPECT_EQ(stored, "fr-FR");
  // Without an override the culture comes from LANG again.
  ApplicationLanguages::PrimaryLanguageOverride("");
  EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "de-DE");
}

TEST(NumberTextTest, InvariantTextsAreShortestAndSwitchToExponentsLikeTheOriginalPlatform) {
  // Plain digits run up to 15 places before the point, and 1e15 is the first power of ten with an
  // exponent. On the small side 0.0001 stays plain and 0.00001 doesn't. Exponents carry a sign and
  // at least two digits, and negative zero keeps its sign.
  const std::pair<double, const char*> doubles[] = {
      {0, "0"},          {-0.0, "-0"},        {1.5, "1.5"},        {0.1, "0.1"},
      {100, "100"},      {1e15, "1E+15"},     {123456789012345.0, "123456789012345"},
      {1.5e20, "1.5E+20"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-2.25e-7, "-2.25E-07"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(InvariantNumberText(value), text) << text;

  // Floats switch earlier, at 1e7, so seven digits still print plainly. They also need their own
  // shortest form: 0.3f widened to double would print as 0.30000001192092896.
  EXPECT_EQ(InvariantNumberText(1e7f), "1E+07");
  EXPECT_EQ(InvariantNumberText(1234567.0f), "1234567");
  EXPECT_EQ(InvariantNumberText(0.3f), "0.3");
  EXPECT_EQ(InvariantNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(NumberTextTest, InvariantParsingRoundTripsAndRefusesWhatIsNotANumber) {
  // Exact equality is intended: the shortest text must still identify the same double.
  for (double value : {0.1, -1.5e20, 123456789012345.0, 1e-300, 2.0 / 3})
    EXPECT_EQ(ParseInvariantDouble(InvariantNumberText(value)), value);
  EXPECT_EQ(ParseInvariantDouble("  +12.5 "), 12.5);
  EXPECT_EQ(ParseInvariantFloat("0.25"), 0.25f);
  for (const char* bad : {"", " ", "1,5", "12abc", "+-1", "--1", "1e", "."})
    EXPECT_THROW(ParseInvariantDouble(bad), Platform::Runtime::FormatException) << bad;
  // This is well formed but too large for a double, and must be refused rather than become
  // infinity.
  EXPECT_THROW(ParseInvariantDouble("1e999"), Platform::Runtime::FormatException);
  // A failed parse must leave the caller's value alone, hence the start value 7.
  double out = 7;
  EXPECT_FALSE(TryParseInvariantDouble("x", out));
  EXPECT_EQ(out, 7);
}

TEST(CultureTest, NumbersForPeopleUseTheirCulture) {
  CultureInfo german("de-DE");
  EXPECT_EQ(german.NumberText(1.5), "1,5");
  EXPECT_EQ(german.NumberText(std::int64_t{1080}), "1080");
  EXPECT_EQ(german.ParseDouble("2,75"), 2.75);
  // The point is not a German decimal separator; the text must be refused, not read as 275.
  EXPECT_THROW(german.ParseDouble("2.75"), Platform::Runtime::FormatException);
  EXPECT_EQ(CultureInfo("en-US").NumberText(-0.5f), "-0.5");
  EXPECT_EQ(CultureInfo::InvariantCulture().NumberText(1.25), "1.25");
  EXPECT_EQ(german.TwoLetterISOLanguageName(), "de");
  EXPECT_EQ(CultureInfo::InvariantCulture().TwoLetterISOLanguageName(), "iv");
}

TEST(CultureTest, CaseMappingFollowsTheCulture) {
  EXPECT_EQ(CultureInfo("tr-TR").ToLower("ID"), "\u0131d");
  EXPECT_EQ(CultureInfo::InvariantCulture().ToLower("ID"), "id");
  EXPECT_EQ(CultureInfo("en-US").ToLower("My Profile"), "my profile");
  // Upper case can be longer than its source, since one sharp s becomes two letters.
  EXPECT_EQ(CultureInfo("de-DE").ToUpper("stra\u00dfe"), "STRASSE");
}

TEST(CultureTest, DatesFormatByPattern) {
  // 2024-01-05 13:04:05.007 UTC
  auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1704459845007));
  EXPECT_EQ(CultureInfo::InvariantCulture().FormatDateTime(time, "MMM d", CultureInfo::Zone::Utc), "Jan 5");
  // hh counts twelve hours, so 13:04 shows as 01:04; SSS gives the milliseconds, padded to 007.
  EXPECT_EQ(CultureInfo::InvariantCulture().FormatDateTime(time, "hh:mm:ss.SSS", CultureInfo::Zone::Utc), "01:04:05.007");
}

TEST(CultureTest, TheDefaultDateAndTimeTextIsTheCulturesShortDateWithSeconds) {
  auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1704459845007));
  // Both sides in the local zone, so the test holds in any.
  CultureInfo us("en-US"), german("de-DE");
  // U+202F is a narrow no-break space; an ordinary space before the day period would not compare
  // equal.
  EXPECT_EQ(us.DateTimeText(time), us.FormatDateTime(time, "M/d/yy, h:mm:ss\u202Fa"));
  EXPECT_EQ(german.DateTimeText(time), german.FormatDateTime(time, "dd.MM.yy, HH:mm:ss"));
}

TEST_F(ZoneTest, TheSystemZoneComesFromTzOrTheSystemFiles) {
  Set("TZ", "Europe/Berlin");
  EXPECT_EQ(TimeZoneInfo::SystemTimeZoneId(), "Europe/Berlin");
  // A value may also be a colon and a path; the zone name is what follows the zoneinfo directory.
  Set("TZ", ":/usr/share/zoneinfo/Asia/Tokyo");
  EXPECT_EQ(TimeZoneInfo::SystemTimeZoneId(), "Asia/Tokyo");
  // An unknown name throws instead of falling back to another zone.
  Set("TZ", "Nowhere/Atlantis");
  EXPECT_THROW(TimeZoneInfo::SystemTimeZoneId(), TimeZoneNotFoundException);
}

TEST(UnicodeTextTest, WhiteSpaceIsTheUnicodeProperty) {
  EXPECT_TRUE(IsNullOrWhiteSpace(std::optional<std::string>()));
  EXPECT_TRUE(IsNullOrWhiteSpace(std::string_view("")));
  EXPECT_TRUE(IsNullOrWhiteSpace(std::string_view(" \t\r\n")));
  // The no-break space and the ideographic space have the property; the zero-width space U+200B
  // below does not. The lone byte 0xff is not valid UTF-8 and counts as text, not as space.
  EXPECT_TRUE(IsNullOrWhiteSpace(std::string_view("\u00a0\u3000")));
  EXPECT_FALSE(IsNullOrWhiteSpace(std::string_view("\u200b")));
  EXPECT_FALSE(IsNullOrWhiteSpace(std::string_view(" x ")));
  EXPECT_FALSE(IsNullOrWhiteSpace(std::string_view("\xff")));
}
