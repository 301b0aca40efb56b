/*
 * Reads cards, hashtag rows and a collection from the feed.json fixture and checks the values the
 * records derive for display. Each test goes from ReadFixture straight to the getters; the
 * collection test also changes the record and compares the events it raises, in order. No
 * dispatcher or server is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/records/ActionableExplore.h"
#include "network/records/CardData.h"
#include "network/records/CubbetItem.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::ReadFixture;
using Platform::UI::Visibility;

TEST(FeedRecordsTest, CardsOpenTheEditorOnlyForTheExactWord) {
  auto card = ReadFixture<CardData>("feed.json", "editorCard");
  EXPECT_TRUE(card->IsFromEditorClicked());
  EXPECT_EQ(card->SubtitleVisibility(), Visibility::Visible);
  EXPECT_EQ(card->FooterVisibility(), Visibility::Collapsed);
  // A null inside the array keeps its place as nullopt, so the three positions stay three.
  EXPECT_EQ(card->initial_positions, (std::vector<std::optional<std::int32_t>>{1, std::nullopt, 3}));
  EXPECT_EQ(card->version, 2);
  EXPECT_EQ(card->locked, std::nullopt);

  auto other = ReadFixture<CardData>("feed.json", "otherCard");
  EXPECT_FALSE(other->IsFromEditorClicked());
  EXPECT_EQ(other->SubtitleVisibility(), Visibility::Collapsed);
}

TEST(FeedRecordsTest, HashtagColoursGainAHashOnlyWhenTheyHaveNone) {
  auto row = ReadFixture<ActionableExplore>("feed.json", "row");
  ASSERT_EQ(row->data.size(), 4u);
  EXPECT_EQ(row->row_size, 3);
  std::vector<std::string> colours;
  for (const auto& tag : row->data) colours.push_back(tag->color());
  // A hash anywhere counts as having one: AA#00 and a lone # come back without a hash put in
  // front.
  EXPECT_EQ(colours, (std::vector<std::string>{"#FFAA00", "#00FF00", "AA#00", "#"}));
  EXPECT_TRUE(row->data[0]->is_follow);
}

TEST(FeedRecordsTest, PrivateCollectionsTitleThemselvesWithTheirTotal) {
  auto collection = ReadFixture<CubbetItem>("feed.json", "collection");
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->UItitle(), "Trips(12)");
  EXPECT_TRUE(collection->isStickerCollection());
  EXPECT_TRUE(collection->IsReadOnly());
  EXPECT_EQ(collection->DescBlockVisibility(), Visibility::Collapsed);
  EXPECT_EQ(collection->photos().size(), 2u);
  EXPECT_EQ(collection->user()->Id(), "u1");

  std::vector<std::string> changed;
  collection->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  // The title already is Trips, so this assignment raises nothing. Walks then raises title and
  // UItitle, because the displayed title is built from it.
  collection->title("Trips");
  collection->title("Walks");
  collection->type("saved_sticker");
  EXPECT_TRUE(collection->isStickerCollection());
  collection->type("saved");
  EXPECT_FALSE(collection->isStickerCollection());
  // Each change of type raises only type; isStickerCollection changes its answer without an event
  // of its own, so a listener has to watch type.
  EXPECT_EQ(changed, (std::vector<std::string>{"title", "UItitle", "type", "type"}));
}
