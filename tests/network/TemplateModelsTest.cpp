/*
 * Reads named entries of one JSON fixture file into template, text-template and list records and
 * compares the resulting members with known values. The tests assert the outer reply and its
 * optional parts before dereferencing them, because a failed ASSERT leaves the test while a failed
 * EXPECT runs on. Malformed entries go straight to Deserialize, where a JsonException is the
 * expected outcome. The date test needs no fixture and parses literals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/records/Template.h"
#include "network/records/TemplateResponse.h"
#include "network/records/TextTemplate.h"
#include "network/records/TextTemplateItem.h"
#include "platform/json/JsonException.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::Fixture;
using Lumiva::Testing::ReadFixture;

TEST(TemplateModelsTest, ADocumentReadsItsActionsCellsAndLayersInOrder) {
  auto reply = ReadFixture<TemplateResponse>("templates.json", "document");
  ASSERT_NE(reply, nullptr);
  ASSERT_TRUE(reply->response.has_value());
  const TemplateItem& item = *reply->response;
  EXPECT_EQ(item.Id, "t1");
  EXPECT_FLOAT_EQ(item.PreviewWidth, 512.5f);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. A reader that went through a double
  // would give 9007199254740992 and fail here.
  EXPECT_EQ(item.Score, 9007199254740993);
  EXPECT_FLOAT_EQ(item.V, 3.0f);
  EXPECT_FLOAT_EQ(item.UsagesCount, 1.5f);
  EXPECT_EQ(item.Experiments.size(), 2u);
  // The experiment is an object in the reply, and Text holds it as JSON text instead of parsed
  // members.
  EXPECT_EQ(item.Experiments[0].Text, R"({"a":1})");
  ASSERT_TRUE(item.Data && item.Data->TemplateData);
  const auto& data = *item.Data->TemplateData;
  EXPECT_EQ(data.PhotoId, 123);
  ASSERT_EQ(data.Actions.size(), 1u);
  ASSERT_TRUE(data.Actions[0].has_value());
  const auto& action = *data.Actions[0];
  EXPECT_FLOAT_EQ(action.DestinationSize->H, 1920.0f);

  const auto& cell = action.Collage->CollageImages.at(0);
  EXPECT_FLOAT_EQ(cell.CellIndex, 2.9f);
  // The index arrives as a float and the cast cuts it toward zero, so 2.9 selects index 2, the
  // third path. Rounding would ask for index 3. The at() call throws on an index past the end
  // instead of reading outside the list.
  EXPECT_EQ(action.Collage->CollageLayout->Paths.at(static_cast<std::size_t>(cell.CellIndex)), "M2 2");
  EXPECT_EQ(cell.Resource->ResourceUrl, "https://cdn.test/r.png");
  EXPECT_FLOAT_EQ(cell.Position->Y, 2.0f);
  EXPECT_EQ(action.Collage->Background->Color, "#ffffff");
  EXPECT_EQ(action.Collage->Background->Resource->ResourceId, "bg");

  // Has to be an ASSERT, since the lines below index elements 0 to 2 without a bounds check.
  ASSERT_EQ(action.AddedObjects.size(), 3u);
  EXPECT_EQ(action.AddedObjects[0].Type, "photo");
  EXPECT_FLOAT_EQ(action.AddedObjects[0].Rect->W, 3.0f);
  // Keys are exact: "Type" is not "type".
  EXPECT_EQ(action.AddedObjects[1].Type, "text");
  EXPECT_EQ(action.AddedObjects[1].FontResource->Url, "https://cdn.test/f.ttf");
  EXPECT_EQ(action.AddedObjects[1].ShadowOffsetX, 2);
  EXPECT_EQ(action.AddedObjects[2].StickerResource->Package, "pk");
  EXPECT_TRUE(action.AddedObjects[2].Brush->AutocutUsed);
}

TEST(TemplateModelsTest, ADocumentWithoutDataHasNoneAndKeysMatchExactly) {
  auto reply = ReadFixture<TemplateResponse>("templates.json", "noData");
  ASSERT_TRUE(reply && reply->response);
  EXPECT_FALSE(reply->response->Data.has_value());
  EXPECT_EQ(reply->response->PreviewUrl, std::nullopt);
}

TEST(TemplateModelsTest, TextTemplatesReadWholeNumbersAndADate) {
  auto reply = ReadFixture<TextTemplateItemResponse>("templates.json", "textDocument");
  ASSERT_TRUE(reply && reply->Response);
  const auto& item = *reply->Response;
  // V and PreviewWidth are whole numbers in this record, while TemplateItem holds members of the
  // same names as floats. That is why a fractional version is refused below.
  EXPECT_EQ(item.V, 3);
  EXPECT_EQ(item.PreviewWidth, 300);
  ASSERT_TRUE(item.Created.has_value());
  EXPECT_EQ(item.Created->ToString(), "2021-05-01T10:20:30.456Z");
  const auto& attrs = *item.Data->Content.at(0).Attrs;
  EXPECT_EQ(attrs.FontSize, 36);
  EXPECT_EQ(attrs.Alignment, "center");
  EXPECT_FLOAT_EQ(attrs.ScaleX, 1.5f);
  EXPECT_EQ(attrs.FontResource->ResourceUrl, "https://cdn.test/m.ttf");

  // One bad member spoils the whole reply: the read throws and does not hand back a record with
  // that member unset. The entry name is streamed so that a failure shows which of the two got
  // through.
  for (const char* bad : {"textDocumentBadCreated", "textDocumentFractionalVersion"}) {
    EXPECT_THROW(Platform::Json::Deserialize<std::shared_ptr<TextTemplateItemResponse>>(Fixture("templates.json", bad)),
                 Platform::Json::JsonException)
        << bad;
  }
}

TEST(TemplateModelsTest, LayerResourcesAndListItems) {
  auto text = ReadFixture<TextTemplateResponse>("templates.json", "textResource");
  ASSERT_TRUE(text && text->response && text->response->meta_data);
  EXPECT_EQ(text->response->id, 5);
  EXPECT_EQ(text->response->meta_data->font_name, "Roboto");
  // The size stays text in this record, "24", unlike the numeric FontSize of a text document.
  EXPECT_EQ(text->response->meta_data->text_size, "24");
  EXPECT_EQ(text->response->keywords, std::vector<std::string>{"a"});

  auto sticker = ReadFixture<StickerTemplateResponse>("templates.json", "stickerResource");
  ASSERT_TRUE(sticker && sticker->response);
  EXPECT_EQ(sticker->response->url, "https://cdn.test/s.png");

  // Deserialize wraps its result in an optional, so the list itself is checked before its elements
  // are reached through (*items).
  auto items = Platform::Json::Deserialize<std::vector<std::shared_ptr<Template>>>(Fixture("templates.json", "listItems"));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ((*items)[0]->PreviewUrl240x240(), "https://cdn.test/a.png?r240x240");
  EXPECT_EQ((*items)[0]->Width, 100);
  // The suffix is appended even when there is no address to put it on, so the result is the bare
  // suffix and not an empty string.
  EXPECT_EQ((*items)[1]->PreviewUrl240x240(), "?r240x240");
  EXPECT_NE(Platform::Json::Serialize((*items)[0]).find(R"("preview_url240x240":"https://cdn.test/a.png?r240x240")"),
            std::string::npos);
}

TEST(TemplateModelsTest, DatesReadInTheirIsoForms) {
  struct Case {
    const char* text;
    const char* utc;
  };
  // Offsets are converted to UTC: 10:20:30 at +02:00 becomes 08:20:30, and 23:30 at -01:00 becomes
  // 00:30 on the next day. A date alone means midnight UTC. Fractions are cut to milliseconds, so
  // .1234567 gives .123, and a missing fraction prints as .000.
  for (const auto& c : {Case{"2021-05-01", "2021-05-01T00:00:00.000Z"},
                        Case{"2021-05-01T10:20:30Z", "2021-05-01T10:20:30.000Z"},
                        Case{"2021-05-01T10:20:30.1234567+02:00", "2021-05-01T08:20:30.123Z"},
                        Case{"2021-05-01T23:30:00-01:00", "2021-05-02T00:30:00.000Z"}}) {
    EXPECT_EQ(DateTime::Parse(c.text).ToString(), c.utc) << c.text;
  }
  // Each text breaks a different rule: no content, a day that February lacks, month and day
  // without leading zeros, hour 25, and characters left over after the zone.
  for (const char* bad : {"", "2021-02-30", "2021-5-1", "2021-05-01T25:00:00Z", "2021-05-01T10:20:30Zjunk"}) {
    EXPECT_THROW(DateTime::Parse(bad), Platform::Runtime::FormatException) << bad;
  }
}
