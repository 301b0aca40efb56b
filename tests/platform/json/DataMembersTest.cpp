/*
 * Checks how records are written and read under Policy::DataMembers, where a static table names
 * the JSON keys and fixes the order of output. CacheEntry covers plain fields against an exact
 * sample of file bytes. Stroke covers properties whose setters change other state, so reading has
 * to call them in document order while writing follows the table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/json/Json.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Json;

namespace {
// Fields in the order the class has them; the file has them in the order the table declares.
struct CacheEntry {
  std::optional<std::string> Key;
  std::optional<std::string> SystemId;
  std::optional<std::string> Type;
  std::optional<std::string> CachedFilePath;
  std::optional<std::string> OriginSources;
  std::optional<std::string> FilePath;  // not stored
  static const Members<CacheEntry>& JsonMembers();
};

// The order of these entries is the order of keys in the file, so moving one changes the bytes
// compared with kSampleFile. FilePath has no entry and is therefore neither written nor read.
const Members<CacheEntry>& CacheEntry::JsonMembers() {
  static const auto members = Members<CacheEntry>(Policy::DataMembers)
                                  .Field("CachedFilePath", &CacheEntry::CachedFilePath)
                                  .Field("Key", &CacheEntry::Key)
                                  .Field("OriginSources", &CacheEntry::OriginSources)
                                  .Field("SystemId", &CacheEntry::SystemId)
                                  .Field("Type", &CacheEntry::Type);
  return members;
}

// The CategoryName getter uses these values as indexes into its array of names, so the order here
// must match that array; a new value also needs a row in the setter's table.
enum class Category { Drawing, Artistic, Dotted, BrushesErase };

// A record whose setters have side effects, so the order in which members apply matters.
class Stroke {
 public:
  std::optional<std::string> ThumbUrl() const { return thumbUrl_; }
  // Also overwrites Icon and the category, so an Icon or CategoryName applied earlier is lost and
  // one applied later wins.
  void ThumbUrl(std::optional<std::string> value) {
    thumbUrl_ = value;
    Icon = value;
    category_ = Category::Artistic;
  }
  std::string CategoryName() const {
    static const char* names[] = {"Drawing", "Artistic", "Dotted", "BrushesErase"};
    return names[static_cast<int>(category_)];
  }
  // The match is exact, and an unknown name is ignored without an error: "dotted" leaves the
  // category as it was.
  void CategoryName(std::string value) {
    const std::pair<const char*, Category> names[] = {
        {"Drawing", Category::Drawing}, {"Artistic", Category::Artistic}, {"Dotted", Category::Dotted},
        {"BrushesErase", Category::BrushesErase}};
    for (auto [name, category] : names) {
      if (value == name) category_ = category;
    }
  }
  std::int32_t Alpha() const { return alpha_; }
  void Alpha(std::int32_t value) {
    if (value < 0 || value > 255) throw Platform::Runtime::ArgumentOutOfRangeException("value");
    alpha_ = value;
  }

  std::optional<std::string> Icon;
  std::int32_t MaxThickness = 1;
  std::optional<double> HueDistance;
  Category Kind() const { return category_; }
  static const Members<Stroke>& JsonMembers();

 private:
  std::optional<std::string> thumbUrl_;
  Category category_ = Category::Drawing;
  std::int32_t alpha_ = 0;
};

const Members<Stroke>& Stroke::JsonMembers() {
  // Getter and setter share a name; the parameter types of Property pick the right overload from
  // each &Stroke::Alpha.
  static const auto members = Members<Stroke>(Policy::DataMembers)
                                  .Property("alpha", &Stroke::Alpha, &Stroke::Alpha)
                                  .Field("maxthickness", &Stroke::MaxThickness)
                                  .Property("thumbUrl", &Stroke::ThumbUrl, &Stroke::ThumbUrl)
                                  .Field("hue_distance", &Stroke::HueDistance)
                                  .Field("Icon", &Stroke::Icon)
                                  .Property("CategoryName", &Stroke::CategoryName, &Stroke::CategoryName);
  return members;
}

// Leaves SystemId and OriginSources unset so that the output has nulls, and sets FilePath so that
// writing it by mistake would show.
CacheEntry SampleEntry() {
  CacheEntry entry;
  entry.Key = "https://cdn.example.com/img/a b.png?w=1&h=\"2\"";
  entry.CachedFilePath = "Cache\\ImageLM\\01234567-89ab-cdef-fedc-ba9876543210.chxx";
  entry.Type = "\xC3\xA9t\xC3\xA9";
  entry.FilePath = "Cache\\ImageLM\\meta.c76xt";
  return entry;
}

// Forward slashes are escaped and backslashes doubled, while é stays as its two raw UTF-8 bytes.
// The last piece is an ordinary literal because a raw one would not turn \xC3 into a byte.
constexpr std::string_view kSampleFile =
    R"({"CachedFilePath":"Cache\\ImageLM\\01234567-89ab-cdef-fedc-ba9876543210.chxx",)"
    R"("Key":"https:\/\/cdn.example.com\/img\/a b.png?w=1&h=\"2\"","OriginSources":null,"SystemId":null,)"
    "\"Type\":\"\xC3\xA9t\xC3\xA9\"}";
}  // namespace

TEST(DataMembersTest, WriterGivesTheExactFileBytes) {
  Lumiva::Testing::TempDirectory folder;
  auto path = folder.Path() / "entry.c76xt";
  {
    // Binary mode keeps the bytes untranslated, and the inner scope closes the file, flushing it,
    // before it is read.
    std::ofstream out(path, std::ios::binary);
    out << Serialize(SampleEntry());
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), kSampleFile);
  // Plain slashes only when asked for.
  EXPECT_NE(Serialize(SampleEntry(), {.escapeSlashes = false}).find("https://cdn"), std::string::npos);
}

TEST(DataMembersTest, ReaderTakesAnyOrderUnknownMembersBothSlashFormsAndAMark) {
  // The second text starts with the UTF-8 mark, reorders the members, leaves out SystemId, adds
  // Version and Extra and uses plain slashes, yet must write back to the same bytes.
  for (std::string_view text :
       {kSampleFile,
        std::string_view("\xEF\xBB\xBF{\"Type\":\"\xC3\xA9t\xC3\xA9\",\"Version\":3,\"OriginSources\":null,"
                         "\"Key\":\"https://cdn.example.com/img/a b.png?w=1&h=\\\"2\\\"\",\"Extra\":{\"a\":[1]},"
                         "\"CachedFilePath\":\"Cache\\\\ImageLM\\\\01234567-89ab-cdef-fedc-ba9876543210.chxx\"}")}) {
    auto entry = Deserialize<CacheEntry>(text);
    ASSERT_TRUE(entry.has_value()) << text;
    CacheEntry expected = SampleEntry();
    EXPECT_EQ(entry->Key, expected.Key);
    EXPECT_EQ(entry->CachedFilePath, expected.CachedFilePath);
    EXPECT_EQ(entry->Type, expected.Type);
    EXPECT_EQ(entry->OriginSources, std::nullopt);
    EXPECT_EQ(entry->SystemId, std::nullopt);
    EXPECT_EQ(entry->FilePath, std::nullopt);
    EXPECT_EQ(Serialize(*entry), kSampleFile);
  }
}

TEST(DataMembersTest, NamesAreCaseSensitiveAndAWrongKindFails) {
  auto entry = Deserialize<CacheEntry>(R"({"key":"k","KEY":"k","Key":"K"})");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->Key, "K");
  EXPECT_EQ(Deserialize<CacheEntry>(R"({"key":"k"})")->Key, std::nullopt);

  // In turn: a number and a list where text belongs, a bad member after a good one, and an object
  // that never closes.
  for (const char* bad : {R"({"Key":5})", R"({"Key":["a"]})", R"({"Key":"a","Type":{}})", R"({"Key":"a")"}) {
    EXPECT_THROW(Deserialize<CacheEntry>(bad), JsonException) << bad;
  }
  EXPECT_THROW(Deserialize<CacheEntry>(R"(["Key"])"), JsonException);
}

TEST(DataMembersTest, SettersApplyInDocumentOrder) {
  struct Case {
    const char* json;
    Category kind;
    const char* icon;
  };
  // The second row tells document order from table order: CategoryName applies first and thumbUrl
  // then sets Artistic, whereas the table, with thumbUrl first, would end at Dotted. In the third
  // row Dotted and i.png come last and stay.
  const Case cases[] = {
      {R"({"thumbUrl":"t.png"})", Category::Artistic, "t.png"},
      {R"({"CategoryName":"Dotted","thumbUrl":"t.png"})", Category::Artistic, "t.png"},
      {R"({"thumbUrl":"t.png","CategoryName":"Dotted","Icon":"i.png"})", Category::Dotted, "i.png"},
      {R"({"CategoryName":"dotted"})", Category::Drawing, nullptr},
  };
  for (const auto& c : cases) {
    auto stroke = Deserialize<Stroke>(c.json);
    ASSERT_TRUE(stroke.has_value()) << c.json;
    EXPECT_EQ(stroke->Kind(), c.kind) << c.json;
    EXPECT_EQ(stroke->Icon, c.icon ? std::optional<std::string>(c.icon) : std::nullopt) << c.json;
    EXPECT_EQ(stroke->MaxThickness, 1);
  }
}

TEST(DataMembersTest, PropertiesRoundTripAndARefusingSetterFailsTheRecord) {
  auto stroke = Deserialize<Stroke>(R"({"alpha":200,"maxthickness":9,"hue_distance":0.25,"CategoryName":"Dotted"})");
  ASSERT_TRUE(stroke.has_value());
  EXPECT_EQ(Serialize(*stroke),
            R"({"alpha":200,"maxthickness":9,"thumbUrl":null,"hue_distance":0.25,"Icon":null,"CategoryName":"Dotted"})");

  try {
    // 300 is above 255, so the setter throws; the reader reports that as a JsonException that
    // names the member and has an inner exception.
    Deserialize<Stroke>(R"({"alpha":300})");
    FAIL() << "the setter's refusal must fail the read";
  } catch (const JsonException& error) {
    EXPECT_EQ(error.Path(), "alpha");
    EXPECT_TRUE(error.InnerException());
  }
}
