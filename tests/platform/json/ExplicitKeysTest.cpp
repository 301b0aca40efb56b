/*
 * Checks reading and writing of nested records under Policy::ExplicitKeys, where each record's
 * static table maps JSON keys to fields. A sheet may hold a payload, the payload a list of cells,
 * and a cell an optional position, so one document exercises conversion at several depths. That
 * document is read for its values and written back in table order; small faulty inputs are checked
 * for the path of the member that fails.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"

using namespace Platform::Json;

namespace {
struct Position {
  float Y = 0, X = 0;
  static const Members<Position>& JsonMembers();
};

// The key for Where is "position". CellIndex is a float, so it takes 2.9, which an integer field
// would refuse.
struct Cell {
  float Scale = 0;
  std::optional<std::string> ResultImage;
  bool HorizontalFlipped = false;
  std::optional<Position> Where;
  float CellIndex = 0;
  static const Members<Cell>& JsonMembers();
};

struct Payload {
  std::int64_t PhotoId = 0;
  float Version = 0;
  std::vector<Cell> Cells;
  static const Members<Payload>& JsonMembers();
};

// Members missing from the document keep their initial values: Data stays null, the lists empty
// and the numbers 0. Experiments holds each element as JSON text, so its elements may differ in
// kind.
struct Sheet {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  std::shared_ptr<Payload> Data;
  std::int64_t Score = 0;
  std::vector<RawJson> Experiments;
  std::vector<std::string> Tags;
  bool IsLive = false;
  float V = 0;
  static const Members<Sheet>& JsonMembers();
};

// The same document read as another record: there "__v" is an integer.
struct TextSheet {
  std::optional<std::string> Id;
  std::int32_t V = 0;
  static const Members<TextSheet>& JsonMembers();
};

// y is listed before x, so it is written first even when the document had x first.
const Members<Position>& Position::JsonMembers() {
  static const auto members =
      Members<Position>(Policy::ExplicitKeys).Field("y", &Position::Y).Field("x", &Position::X);
  return members;
}

const Members<Cell>& Cell::JsonMembers() {
  static const auto members = Members<Cell>(Policy::ExplicitKeys)
                                  .Field("scale", &Cell::Scale)
                                  .Field("result_image", &Cell::ResultImage)
                                  .Field("horizontal_flipped", &Cell::HorizontalFlipped)
                                  .Field("position", &Cell::Where)
                                  .Field("cell_index", &Cell::CellIndex);
  return members;
}

const Members<Payload>& Payload::JsonMembers() {
  static const auto members = Members<Payload>(Policy::ExplicitKeys)
                                  .Field("photo_id", &Payload::PhotoId)
                                  .Field("version", &Payload::Version)
                                  .Field("collage_images", &Payload::Cells);
  return members;
}

// Keys must match these names exactly, including case, and a key without an entry is skipped on
// reading.
const Members<Sheet>& Sheet::JsonMembers() {
  static const auto members = Members<Sheet>(Policy::ExplicitKeys)
                                  .Field("_id", &Sheet::Id)
                                  .Field("name", &Sheet::Name)
                                  .Field("data", &Sheet::Data)
                                  .Field("score", &Sheet::Score)
                                  .Field("experiments", &Sheet::Experiments)
                                  .Field("tags", &Sheet::Tags)
                                  .Field("is_live", &Sheet::IsLive)
                                  .Field("__v", &Sheet::V);
  return members;
}

const Members<TextSheet>& TextSheet::JsonMembers() {
  static const auto members =
      Members<TextSheet>(Policy::ExplicitKeys).Field("_id", &TextSheet::Id).Field("__v", &TextSheet::V);
  return members;
}

// "Name" and "extra" match no entry, each cell leaves out some members, and experiments mixes an
// object, a text and a null.
constexpr const char* kDocument = R"({
  "_id": "5cd9", "Name": "ignored: keys are case-sensitive", "score": 9007199254740993,
  "experiments": [{"name": "a", "variant": 2}, "b", null], "tags": ["x", "y"], "is_live": true, "__v": 3,
  "data": {"photo_id": 42, "version": 1.5, "collage_images": [
    {"scale": 0.5, "result_image": "https:\/\/cdn\/1.png", "cell_index": 2.9, "position": {"x": 1, "y": -2.25}},
    {"scale": 1, "horizontal_flipped": true}
  ]},
  "extra": {"ignored": true}
})";
}  // namespace

TEST(ExplicitKeysTest, ReadsATemplateDocument) {
  auto sheet = Deserialize<Sheet>(kDocument);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Id, "5cd9");
  EXPECT_EQ(sheet->Name, std::nullopt);
  // This is 2^53 + 1, which a double would turn into 9007199254740992.
  EXPECT_EQ(sheet->Score, 9007199254740993);
  ASSERT_EQ(sheet->Experiments.size(), 3u);
  // The text is compact: the spaces that the document has after the colons and the comma are gone.
  EXPECT_EQ(sheet->Experiments[0].Text, R"({"name":"a","variant":2})");
  EXPECT_EQ(sheet->Experiments[2].Text, "null");
  EXPECT_TRUE(sheet->IsLive);
  EXPECT_EQ(sheet->V, 3.0f);
  ASSERT_TRUE(sheet->Data);
  EXPECT_EQ(sheet->Data->PhotoId, 42);
  ASSERT_EQ(sheet->Data->Cells.size(), 2u);
  const Cell& first = sheet->Data->Cells[0];
  EXPECT_EQ(first.ResultImage, "https://cdn/1.png");
  EXPECT_FLOAT_EQ(first.CellIndex, 2.9f);
  EXPECT_EQ(static_cast<int>(first.CellIndex), 2);
  ASSERT_TRUE(first.Where.has_value());
  EXPECT_EQ(first.Where->X, 1.0f);
  EXPECT_EQ(first.Where->Y, -2.25f);
  EXPECT_FALSE(first.HorizontalFlipped);
  EXPECT_TRUE(sheet->Data->Cells[1].HorizontalFlipped);
  EXPECT_FALSE(sheet->Data->Cells[1].Where.has_value());

  // The value 3 fits the integer here as well as the float in Sheet; keys that this smaller table
  // lacks are skipped.
  auto text = Deserialize<TextSheet>(kDocument);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->V, 3);
}

TEST(ExplicitKeysTest, RoundTripsThroughTheCompactWriter) {
  auto sheet = Deserialize<Sheet>(kDocument);
  ASSERT_TRUE(sheet.has_value());
  std::string text = Serialize(*sheet);
  // Members that were missing are written too, as null or their initial value. Slashes come out
  // plain, unlike the default under DataMembers, and 2.9 is printed with the few digits a float
  // needs, not as the longer value it has once widened to double.
  EXPECT_EQ(text,
            R"({"_id":"5cd9","name":null,"data":{"photo_id":42,"version":1.5,"collage_images":[)"
            R"({"scale":0.5,"result_image":"https://cdn/1.png","horizontal_flipped":false,"position":{"y":-2.25,"x":1},"cell_index":2.9},)"
            R"({"scale":1,"result_image":null,"horizontal_flipped":true,"position":null,"cell_index":0}]},)"
            R"("score":9007199254740993,"experiments":[{"name":"a","variant":2},"b",null],"tags":["x","y"],"is_live":true,"__v":3})");
  auto back = Deserialize<Sheet>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(Serialize(*back), text);
}

TEST(ExplicitKeysTest, MissingDataIsNoneAndAWrongKindFailsTheRecord) {
  auto bare = Deserialize<Sheet>(R"({"_id":"1"})");
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->Data, nullptr);
  EXPECT_EQ(bare->Score, 0);
  EXPECT_TRUE(bare->Tags.empty());

  // List positions in a path count from zero, so [1] is the second cell, after a first one that
  // reads well. 1e39 is beyond float's maximum of about 3.4e38, and is_live refuses 1 since a
  // number is not taken for a boolean.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"score":"12"})", "score"},
      {R"({"data":{"collage_images":[{"scale":1},{"position":{"x":"1"}}]}})", "data.collage_images[1].position.x"},
      {R"({"data":{"photo_id":1.5}})", "data.photo_id"},
      {R"({"__v":1e39})", "__v"},
      {R"({"tags":"x"})", "tags"},
      {R"({"is_live":1})", "is_live"},
  };
  for (auto [json, path] : cases) {
    try {
      Deserialize<Sheet>(json);
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << json << " was read";
    } catch (const JsonException& error) {
      EXPECT_EQ(error.Path(), path) << json;
      EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
    }
  }
}
