/*
 * Pins down the exact results of the Ext and PointExt helpers: colours, form encoding, font names,
 * time texts, geometry, and list operations such as shuffling and chunking. The tests share a
 * fixture that installs a fake log service, whose records show what a helper logged, and use a
 * clock that moves when a test advances it. Shuffle tests put their own random source into Ext,
 * which is static state, so the fixture takes it out again after each test. FontBuilder makes
 * small font files in memory, and Settings is a sample type for cloning.
 */
#include "shell/extensions/Ext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FakeLogService.h"
#include "shell/extensions/PointExt.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/TempDirectory.h"

using Lumiva::Extensions::Ext;
using Lumiva::Extensions::PointExt;
using Platform::UI::Color;
using Platform::Runtime::FormatException;
using Platform::UI::Point;
using Platform::UI::Rect;
using namespace std::chrono_literals;

namespace {

class ExtTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    store = Lumiva::Testing::FakeLogService::Install();
  }
  // Undoes the set-up in reverse, with the base class last. The random source goes first because a
  // test's lambda may refer to a local vector that no longer exists, and because
  // TwoItemsSwapAboutHalfTheTime counts on the default source.
  void TearDown() override {
    Ext::Random(nullptr);
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  std::shared_ptr<Lumiva::Testing::FakeLogService> store;
};

}  // namespace

TEST_F(ExtTest, ColoursFromTexts) {
  EXPECT_EQ(Ext::ToColor("#FF102030"), Color::FromArgb(255, 16, 32, 48));
  EXPECT_EQ(Ext::ToColor("102030", 128), Color::FromArgb(128, 16, 32, 48));
  EXPECT_EQ(Ext::ToColor("#0aBbCc", 1), Color::FromArgb(1, 10, 187, 204));
  // The alpha argument wins over alpha digits in the text: 80 is dropped and 7 is used.
  EXPECT_EQ(Ext::ToColor("#80102030", 7), Color::FromArgb(7, 16, 32, 48)) << "alpha in the text";
  // The last two have six characters after any "#", so a length check lets them through; a number
  // parser that accepts blanks or signs would read pairs such as " 0" or "-1".
  for (const char* bad : {"", "12345", "#10203G", "#10 030", "-1-2-3"})
    EXPECT_THROW(Ext::ToColor(bad), FormatException) << bad;

  EXPECT_EQ(Ext::ToColor(0xAA102030u, 9), Color::FromArgb(9, 16, 32, 48));
  // ToUInt puts red in the highest byte and alpha in the lowest, so alpha 4 with 1, 2, 3 gives 01
  // 02 03 04. ToColor above takes the colour from the low three bytes and the alpha from its
  // argument.
  EXPECT_EQ(Ext::ToUInt(Color::FromArgb(4, 1, 2, 3)), 0x01020304u);
  EXPECT_EQ(Ext::ToColor("#FFFFFF").ToString(), "#FFFFFFFF");
}

TEST_F(ExtTest, BrushesFromHexCodes) {
  struct Case {
    std::optional<std::string> code;
    std::optional<Color> color;  // none: no brush
  };
  // Each "#" is removed wherever it stands, and then the length decides: six digits give an opaque
  // colour, eight start with alpha, and another length gives no brush. So "#FF#00#00" is read as
  // FF0000, while the seven digits of "#FF00000" give none.
  const Case cases[] = {
      {"#FF0000", Color::FromArgb(255, 255, 0, 0)},
      {"#80FF0000", Color::FromArgb(128, 255, 0, 0)},
      {"FF0000", Color::FromArgb(255, 255, 0, 0)},
      {"##FF0000", Color::FromArgb(255, 255, 0, 0)},
      {"#FF#00#00", Color::FromArgb(255, 255, 0, 0)},
      {"#0a0B0c", Color::FromArgb(255, 10, 11, 12)},
      {"#F00", std::nullopt},
      {"#FF00000", std::nullopt},
      {"#FF00000000", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto brush = Ext::HexColorToBrush(c.code);
    const std::string shown = c.code.value_or("(null)");
    ASSERT_EQ(brush != nullptr, c.color.has_value()) << shown;
    if (brush) {
      EXPECT_EQ(brush->Color(), *c.color) << shown;
    }
  }
  // These have six or eight characters left once "#" is gone, so they pass the length rule and
  // fail on a character that is no hex digit. That raises an error instead of returning no brush.
  for (const char* bad : {"#GG0000", "#FF00000G", "#FF 000", "+FF00000", "-1234567"})
    EXPECT_THROW(Ext::HexColorToBrush(std::string(bad)), FormatException) << bad;
  EXPECT_TRUE(store->records.empty()) << "the format error is the caller's to handle";
}

TEST_F(ExtTest, HexToUIntLogsWhatItCannotRead) {
  EXPECT_EQ(Ext::HexToUInt("#00FF00"), 65280u);
  EXPECT_TRUE(store->records.empty());
  // Unlike HexColorToBrush, this helper does not throw: it logs the error and returns 0. With no
  // gate set, the fake stores the line during the call, so it can be read right away.
  EXPECT_EQ(Ext::HexToUInt("abc"), 0u);
  ASSERT_EQ(store->records.size(), 1u);
  EXPECT_EQ(store->records[0].rfind("crash:", 0), 0u);
}

TEST_F(ExtTest, ParametersAreFormEncoded) {
  std::vector<std::pair<std::string, std::string>> query{{"q", "a b"}, {"x", "1&2"}};
  // A space becomes "+", and "&" becomes %26, so "1&2" turns into 1%262, where the last 2 is the
  // text's own.
  EXPECT_EQ(Ext::EncodeAsString(query), "q=a+b&x=1%262");

  std::vector<std::pair<std::string, std::optional<std::string>>> withNull{{"k", std::nullopt},
                                                                           {"s p", "v"}};
  EXPECT_EQ(Ext::EncodeAsString(withNull), "k=&s+p=v");
  EXPECT_EQ(Ext::EncodeAsString(std::map<std::string, std::string>{}), "");

  // The characters -_.!*() stay as they are but "~" is escaped. A real plus must become %2B
  // because "+" already stands for a space. Text beyond ASCII is escaped byte by byte in UTF-8,
  // two bytes for "é".
  const std::pair<const char*, const char*> cases[] = {
      {"AZaz09-_.!*()", "AZaz09-_.!*()"}, {"~", "%7E"},         {"a+b=c", "a%2Bb%3Dc"},
      {"é", "%C3%A9"},                    {"/?#", "%2F%3F%23"}, {"\n", "%0A"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Ext::UrlEncode(text), encoded) << text;
}

TEST_F(ExtTest, QueryComponents) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // A part is cut at each "=" and the second piece is the value, so "b=x=y" yields x and drops y.
  EXPECT_EQ(Ext::GetComponents("a=1&b=x=y"), (Pairs{{"a", "1"}, {"b", "x"}}));
  EXPECT_EQ(Ext::GetComponents("a=1"), Pairs{}) << "one part gives none";
  EXPECT_THROW(Ext::GetComponents("a=1&b"), FormatException);
  // A repeated key is an error; neither value replaces the other.
  EXPECT_THROW(Ext::GetComponents("a=1&a=2"), Platform::Runtime::ArgumentException);
  // Values keep their escapes: %20 comes back undecoded.
  EXPECT_EQ(Ext::GetComponents(Platform::Net::Uri("https://h/p?q=a%20b&n=2")),
            (Pairs{{"q", "a%20b"}, {"n", "2"}}));
}

TEST_F(ExtTest, SmallStringHelpers) {
  // The two ends follow different rules: a carriage return among the leading spaces goes, but the
  // trailing line break stays once the space after it is removed. Tabs are kept.
  const std::pair<std::string, std::string> trims[] = {
      {" \r a b \r\n ", "a b \r\n"}, {"\tx ", "\tx"}, {"   ", ""}, {"", ""}};
  // Copies each pair on purpose, since the helper edits its argument in place and the table is
  // const.
  for (auto [text, trimmed] : trims) {
    Ext::RemoveSpacesStartAndEnd(text);
    EXPECT_EQ(text, trimmed);
  }
  EXPECT_EQ(Ext::AddAt("name"), "@name");
  EXPECT_TRUE(Ext::IsHashtagOrUserTag('@'));
  EXPECT_FALSE(Ext::IsHashtagOrUserTag('!'));
  // The flag selects a narrower set of separators: with true a full stop does not separate, with
  // false it does.
  EXPECT_TRUE(Ext::IsCharSeparator('\n', true));
  EXPECT_FALSE(Ext::IsCharSeparator('.', true));
  EXPECT_TRUE(Ext::IsCharSeparator('.', false));
  EXPECT_TRUE(Ext::IsCharSeparator('\\', false));
  EXPECT_FALSE(Ext::IsCharSeparator('a', false));

  // Bytes are read with the highest first: 1 * 256 + 2 = 258.
  EXPECT_EQ(Ext::ConvertTOASCII("\x01\x02", 2), 258);
  EXPECT_EQ(Ext::ConvertTOASCII("\xFF\xFF\xFF\xFF", 4), -1) << "32-bit arithmetic";
  EXPECT_THROW(Ext::ConvertTOASCII("\x01", 2), Platform::Runtime::ArgumentOutOfRangeException);
}

namespace {

// A font file reduced to what the name lookup reads: the offset table, table records and a
// "name" table whose records point into its string storage.
class FontBuilder {
 public:
  struct Name {
    int id;
    std::string text;  // stored as UTF-16 big-endian
  };

  // Lays out a 12-byte offset table, two 16-byte table records and then the name table. The "head"
  // record comes first and has length 0, so a reader has to search the records by tag to find
  // "name".
  std::string Build(const std::vector<Name>& names, bool withNameTable = true) const {
    std::string storage;
    std::string records;
    for (const auto& name : names) {
      std::string utf16;
      // Widens each character with a zero high byte, which is right for ASCII text only.
      for (char c : name.text) utf16 += std::string(1, '\0') + c;
      // A record is six 16-bit numbers, 12 bytes. Length and offset count bytes, so "Ari" has
      // length 6, and the offset must be taken before the text is appended to the storage.
      records += U16(3) + U16(1) + U16(0x409) + U16(name.id) + U16(utf16.size()) + U16(storage.size());
      storage += utf16;
    }
    // The third number tells where the strings start: after the 6-byte header and the records, so
    // at 18 for a single name.
    std::string nameTable = U16(0) + U16(names.size()) + U16(6 + records.size()) + records + storage;
    std::uint32_t nameOffset = 12 + 2 * 16;
    std::string file = U32(0x00010000) + U16(2) + U16(0) + U16(0) + U16(0);
    file += std::string("head") + U32(0) + U32(nameOffset) + U32(0);
    // Renaming the tag to "post" hides the name table while the bytes after the records stay the
    // same.
    file += std::string(withNameTable ? "name" : "post") + U32(0) + U32(nameOffset) +
            U32(nameTable.size());
    return file + nameTable;
  }

  // Writes the high byte first. Larger values lose their upper bits, so sizes and offsets passed
  // here must stay below 65536.
  static std::string U16(std::size_t v) {
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
  }
  static std::string U32(std::size_t v) { return U16(v >> 16) + U16(v & 0xFFFF); }
};

}  // namespace

TEST_F(ExtTest, FontFamilyNames) {
  Lumiva::Testing::TempDirectory folder;
  auto write = [&](const std::string& name, const std::string& bytes) {
    auto path = folder.Path() / name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the path is used. Binary mode keeps line-feed bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  FontBuilder font;
  // The family name is the record with id 1; id 0 is passed over. A file with id 2 alone, or
  // without a name table, is not an error.
  EXPECT_EQ(Ext::ReadFontName(write("a.ttf", font.Build({{0, "(c) Us"}, {1, ""}, {1, "Ari"}}))), "Ari");
  EXPECT_EQ(Ext::ReadFontName(write("b.ttf", font.Build({{2, "Regular"}}))), "");
  EXPECT_EQ(Ext::ReadFontName(write("c.ttf", font.Build({{1, "Ari"}}, false))), "");

  // Offsets that lead outside the file are refused, not followed.
  std::string whole = font.Build({{1, "Ari"}});
  // The whole file is 44 + 6 + 12 + 6 = 68 bytes. The cuts remove the last text byte, leave the
  // name header without its record (50), end inside the second table record (30), and end inside
  // the first number (3).
  for (std::size_t cut : {whole.size() - 1, std::size_t{50}, std::size_t{30}, std::size_t{3}})
    EXPECT_THROW(Ext::ReadFontName(write("cut.ttf", whole.substr(0, cut))), FormatException) << cut;
  std::string farTable = whole;
  // Skips the offset table, the "head" record, and the tag and checksum of the second record,
  // reaching the top byte of its offset. That changes 44 into 0x7F00002C.
  farTable[12 + 16 + 8] = '\x7F';  // the name table's offset, far past the end
  EXPECT_THROW(Ext::ReadFontName(write("far.ttf", farTable)), FormatException);
  EXPECT_THROW(Ext::ReadFontName(folder.Path() / "missing.ttf"), Platform::Runtime::FileNotFoundException);

  // Reads a real font, so this file must be installed at this path on the machine that runs the
  // test.
  EXPECT_EQ(Ext::ReadFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "DejaVu Sans");
}

TEST_F(ExtTest, TimeAgoOnTheProcessClock) {
  auto now = clock->UtcNow();  // 2026-01-01 00:00:00 UTC
  // Units are cut, not rounded: 59.9 s is still "59s", and one second short of a day is "23hrs".
  // Forty days back is 22 November of the previous year, yet it shows no year; 730 days back is 2
  // January 2024, as 2024 had 366 days, and does show it.
  const std::pair<Ext::TimeSpan, std::string> cases[] = {
      {-5s, "Just now"},     {0s, "0s"},          {59900ms, "59s"},     {61s, "1m"},
      {3599s, "59m"},        {3600s, "1h"},       {7200s, "2hrs"},      {86399s, "23hrs"},
      {24h, "1d"},           {49h, "2d"},         {24h * 40, "Nov 22"}, {24h * 730, "2024 Jan 2"},
  };
  for (const auto& [ago, text] : cases) EXPECT_EQ(Ext::TimeAgo(now - ago), text) << text;

  clock->Advance(90s);
  EXPECT_EQ(Ext::TimeAgo(now), "1m") << "the texts follow the clock";
}

TEST_F(ExtTest, SpanTexts) {
  // Cutting goes towards zero, so -49 h is -2 days, not -3. Minutes are the smallest unit, which
  // makes zero "0m".
  const std::pair<Ext::TimeSpan, std::string> shortTexts[] = {
      {25h, "1d"}, {49h, "2d"}, {-49h, "-2d"}, {1h, "1h"}, {5h + 30min, "5hrs"}, {59min, "59m"},
      {-30min, "-30m"}, {0s, "0m"},
  };
  for (const auto& [span, text] : shortTexts) EXPECT_EQ(Ext::ToReadableShortString(span), text);

  // Whole days are followed by the hours left over, and minutes are dropped: 51 h is 2 days and 3
  // hours, 30 min is 0 hours.
  const std::pair<Ext::TimeSpan, std::string> longTexts[] = {
      {51h, "2 days3"}, {24h, "1 A day0"}, {5h, "5"}, {30min, "0"},
  };
  for (const auto& [span, text] : longTexts) EXPECT_EQ(Ext::ToReadableString(span), text);

  auto now = clock->UtcNow();
  // The sign is ignored, so two hours past reads like two hours ahead. Exactly 60 s gets the
  // worded form, while 90 s is cut to a count of 1. Blanks inside the quotes belong to the
  // expected text.
  const std::pair<Ext::TimeSpan, std::string> left[] = {
      {24h, "A day"},          {84h, "3 days"},           {-2h, "2 hours"}, {1h, " an hour "},
      {90s, "1 minutes"},      {60s, " a minute "},       {1s, " a second"}, {30s, "30 seconds"},
      {500ms, " no time"},
  };
  for (const auto& [span, text] : left) EXPECT_EQ(Ext::TimeLeft(now + span), text) << text;
}

TEST_F(ExtTest, Geometry) {
  Rect unit{0, 0, 10, 10};
  EXPECT_TRUE(Ext::IntersectsWith(unit, Rect{10, 10, 5, 5})) << "touching corners";
  EXPECT_FALSE(Ext::IntersectsWith(unit, Rect{10.5, 0, 5, 5}));
  // The lower rectangle ends at -6 + 5 = -1, just short of the edge at 0.
  EXPECT_FALSE(Ext::IntersectsWith(unit, Rect{0, -6, 5, 5}));
  EXPECT_TRUE(Ext::Contains(unit, Rect{0, 0, 10, 10}));
  // Its right edge lies at 1 + 10 = 11, beyond 10; sharing an edge, as in the line above, still
  // counts as inside.
  EXPECT_FALSE(Ext::Contains(unit, Rect{1, 1, 10, 1}));
  for (double extent : {0.0, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_TRUE(Ext::IsRectEmpty(Rect{0, 0, extent, 1}));
  EXPECT_FALSE(Ext::IsRectEmpty(unit));
  // Scaling keeps the centre at (5, 5): the side grows to 20, so the corner moves to 5 - 10 = -5.
  EXPECT_EQ(Ext::Scale(unit, 2), (Rect{-5, -5, 20, 20}));

  EXPECT_EQ(PointExt::MidPoint({0, 0}, {4, -2}), (Point{2, -1}));
  EXPECT_EQ(PointExt::Length({3, 4}), 5);
  EXPECT_EQ(PointExt::Plus({1, 2}, {3, 4}), (Point{4, 6}));
  EXPECT_EQ(PointExt::Minus({1, 2}, {3, 4}), (Point{-2, -2}));
}

TEST_F(ExtTest, PointListsReadInvariantNumbers) {
  EXPECT_EQ(Ext::ConvertPoints("0,0 10.5,20"), (std::vector<Point>{{0, 0}, {10.5, 20}}));
  EXPECT_EQ(Ext::ConvertPoints("-1e3,.5"), (std::vector<Point>{{-1000, 0.5}}));
  // The format is strict: one blank between points, none at the ends, and two numbers per point.
  // In "1,5 6" the second point has just one.
  for (const char* bad : {"", "0,0  1,1", " 0,0", "0,0 ", "1;2", "1,x", "1,5 6"})
    EXPECT_THROW(Ext::ConvertPoints(bad), FormatException) << '"' << bad << '"';
}

TEST_F(ExtTest, ShufflesAreFisherYatesOverTheRandomSource) {
  std::vector<int> asked;
  Ext::Random([&asked](int bound) {
    asked.push_back(bound);
    return 0;
  });
  std::vector<std::string> list{"a", "b", "c", "d"};
  Ext::Shuffle(list);
  // Each draw picks an index to swap with the last open place. With 0 drawn each time, a b c d
  // becomes d b c a, then c b d a, then b c d a, for bounds 4, 3 and 2.
  EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "d", "a"}));
  EXPECT_EQ(asked, (std::vector<int>{4, 3, 2}));

  Platform::Runtime::ObservableCollection<std::string> observable({"a", "b", "c", "d"});
  Ext::Shuffle(observable);
  EXPECT_EQ(observable.Items(), list) << "both forms draw alike";

  std::vector<std::vector<int>> groups{{1, 2}, {}, {3}};
  // Items are shuffled within their group, and the groups keep their order.
  EXPECT_EQ(Ext::ShuffleAndMerge(groups), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(groups[0], (std::vector<int>{2, 1})) << "groups are shuffled in place";

  std::vector<int> single{7};
  asked.clear();
  Ext::Shuffle(single);
  EXPECT_TRUE(asked.empty());

  // A source must return 0 up to bound - 1. Returning the bound itself is refused before it can
  // index past the open part of the list.
  Ext::Random([](int bound) { return bound; });
  EXPECT_THROW(Ext::Shuffle(list), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(ExtTest, TwoItemsSwapAboutHalfTheTime) {
  int swapped = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> pair{1, 2};
    Ext::Shuffle(pair);
    swapped += pair[0] == 2;
  }
  // About 1000 swaps are expected with a standard deviation near 22, so limits 200 away
  // practically never fail by chance, yet a shuffle that never or always swaps is caught.
  EXPECT_GT(swapped, 800);
  EXPECT_LT(swapped, 1200);
}

TEST_F(ExtTest, ObservableGroupsShuffleAndMerge) {
  using Platform::Runtime::ObservableCollection;
  Ext::Random([](int) { return 0; });
  ObservableCollection<std::shared_ptr<ObservableCollection<int>>> groups(
      {std::make_shared<ObservableCollection<int>>(std::vector<int>{1, 2}),
       std::make_shared<ObservableCollection<int>>(), std::make_shared<ObservableCollection<int>>(std::vector<int>{3})});
  auto merged = Ext::ShuffleAndMerge(groups);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->Items(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(groups[0]->Items(), (std::vector<int>{2, 1})) << "groups are shuffled in place";
  EXPECT_EQ(groups.Count(), 3u);

  ObservableCollection<std::shared_ptr<ObservableCollection<int>>> empty;
  // An empty input gives an empty collection, not a null pointer, so callers may use the result
  // directly.
  EXPECT_TRUE(Ext::ShuffleAndMerge(empty)->Empty());
  ObservableCollection<std::shared_ptr<ObservableCollection<int>>> withNull({nullptr});
  EXPECT_THROW(Ext::ShuffleAndMerge(withNull), Platform::Runtime::ArgumentNullException);
}

TEST_F(ExtTest, ChunksHoldExactlyTheSize) {
  using Chunks = std::vector<std::vector<int>>;
  EXPECT_EQ(Ext::DevideBySize(std::vector<int>{1, 2, 3, 4, 5}, 2), (Chunks{{1, 2}, {3, 4}, {5}}));
  // A length that divides evenly must not leave an empty chunk at the end.
  EXPECT_EQ(Ext::DevideBySize(std::vector<int>{1, 2, 3, 4}, 2), (Chunks{{1, 2}, {3, 4}}));
  EXPECT_EQ(Ext::DevideBySize(std::vector<int>{1, 2}, 1), (Chunks{{1}, {2}}));
  EXPECT_EQ(Ext::DevideBySize(std::vector<int>{1, 2}, 5), (Chunks{{1, 2}}));
  EXPECT_EQ(Ext::DevideBySize(std::vector<int>{}, 3), Chunks{});
  EXPECT_THROW(Ext::DevideBySize(std::vector<int>{1}, 0), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(ExtTest, ObservableChunksHoldExactlyTheSize) {
  using Platform::Runtime::ObservableCollection;
  struct Case {
    std::vector<int> items;
    int size;
    std::vector<std::vector<int>> chunks;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, 2, {{1, 2}, {3, 4}, {5}}},
      {{1, 2, 3, 4}, 2, {{1, 2}, {3, 4}}},
      {{1, 2}, 1, {{1}, {2}}},
      {{1, 2}, 5, {{1, 2}}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) {
    ObservableCollection<int> list(c.items);
    auto chunks = Ext::DevideBySize(list, c.size);
    ASSERT_TRUE(chunks);
    std::vector<std::vector<int>> seen;
    for (const auto& chunk : *chunks) seen.push_back(chunk->Items());
    EXPECT_EQ(seen, c.chunks) << c.items.size() << " by " << c.size;
    // Chunks are new collections; taking items out of the source would be seen by whoever else
    // holds it.
    EXPECT_EQ(list.Items(), c.items) << "the source stays as it is";
  }
  ObservableCollection<int> one({1});
  EXPECT_THROW(Ext::DevideBySize(one, 0), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(Ext::DevideBySize(one, -1), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(ExtTest, VisibilityOfTexts) {
  using Platform::UI::Visibility;
  EXPECT_EQ(Ext::StringVisibility(std::nullopt), Visibility::Collapsed);
  EXPECT_EQ(Ext::StringVisibility(std::string()), Visibility::Collapsed);
  // Only missing or zero-length text collapses; a blank counts as text.
  EXPECT_EQ(Ext::StringVisibility(std::string(" ")), Visibility::Visible);
  EXPECT_EQ(Ext::StringVisibility(std::string("a")), Visibility::Visible);
}

TEST_F(ExtTest, ListHelpers) {
  std::vector<int> list{3, 1, 2};
  auto sorted = Ext::Sort(list, std::less<int>());
  EXPECT_EQ(sorted->Items(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));

  // Moves the item to the front, the default place, and shifts the others: 3 1 2 becomes 2 3 1.
  Ext::Replace(list, 2);
  EXPECT_EQ(list, (std::vector<int>{2, 3, 1}));
  // The index applies after the item is taken out: 3 1 remain, and place 2 is the end.
  Ext::Replace(list, 2, 2);
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));
  Ext::Replace(list, 9);
  // With one item out, two remain, so 3 is past the end. The check has to come before the removal,
  // or the item would be lost when the call throws.
  EXPECT_THROW(Ext::Replace(list, 3, 3), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(list, (std::vector<int>{3, 1, 2})) << "a bad index loses no item";

  EXPECT_EQ(Ext::IndexOf(list, 1), 1);
  EXPECT_EQ(Ext::IndexOf(list, 9), -1);
}

namespace {

struct Settings {
  std::optional<std::string> name;
  std::vector<std::string> tags;
  std::shared_ptr<Settings> child;
  static const Platform::Json::Members<Settings>& JsonMembers();
};

// The table is built on the first call and lives until the program ends, so returning a reference
// to it is sound.
const Platform::Json::Members<Settings>& Settings::JsonMembers() {
  static const auto members = Platform::Json::Members<Settings>(Platform::Json::Policy::MemberName)
                                  .Field("name", &Settings::name)
                                  .Field("tags", &Settings::tags)
                                  .Field("child", &Settings::child);
  return members;
}

}  // namespace

TEST_F(ExtTest, CloneSharesNothing) {
  auto source = std::make_shared<Settings>();
  source->name = "a";
  source->tags = {"x", "y"};
  source->child = std::make_shared<Settings>();
  source->child->name = "b";

  auto copy = Ext::Clone(source);
  // Stops the test here if either pointer is null, since the lines below look inside both.
  ASSERT_TRUE(copy && copy->child);
  // Compares addresses: the copy and its nested child must be new objects, or a change to one
  // would show in the other.
  EXPECT_NE(copy, source);
  EXPECT_NE(copy->child, source->child);
  EXPECT_EQ(copy->child->name, "b");
  EXPECT_EQ(copy->tags, source->tags);
  EXPECT_EQ(Ext::Clone(std::shared_ptr<Settings>()), nullptr);
}
