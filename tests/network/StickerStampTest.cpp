/*
 * Checks values that the sticker and brush records derive from what they read: download and icon
 * addresses, the brush category and the icon of the older stamp. The records come from named
 * entries of stickers.json. For the newer stamp the order of the keys matters, because each key is
 * applied as it is read and a later one can override an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/records/Stamp.h"
#include "network/records/StickerItemModel.h"
#include "network/legacy/Stamp.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::ReadFixture;

TEST(StickerStampTest, StickersChooseTheirDownloadAndIconAddresses) {
  struct Case {
    const char* name;
    std::optional<std::string> resource;
    std::string icon;
    bool svg;
  };
  // The icon address ends in the size suffix. In the "resizable" row the suffix replaces the query
  // "?a=b", while the download address keeps it. The "premium" row is the one whose download
  // differs from the picture behind its icon.
  for (const auto& c : std::vector<Case>{
           {"premium", "https://cdn.test/s1-full.png", "https://cdn.test/s1.png?r240x240", false},
           {"premiumOtherCase", "https://cdn.test/s2.png", "https://cdn.test/s2.png?r240x240", false},
           {"resizable", "https://cdn.test/s3.png?a=b", "https://cdn.test/s3.png?r240x240", false},
           {"svgWithQuery", "https://cdn.test/s4.svg?v=2", "https://cdn.test/s4.svg?v=2?r240x240", true},
           {"noUrl", std::nullopt, "?r240x240", false},
       }) {
    auto sticker = ReadFixture<StickerItemModel>("stickers.json", c.name);
    ASSERT_NE(sticker, nullptr) << c.name;
    EXPECT_EQ(sticker->ResourceUrl(), c.resource) << c.name;
    EXPECT_EQ(sticker->IconUrl(), c.icon) << c.name;
    EXPECT_EQ(sticker->IsSvg(), c.svg) << c.name;
  }
  auto premium = ReadFixture<StickerItemModel>("stickers.json", "premium");
  EXPECT_EQ(premium->ItemId, "s1");
  EXPECT_DOUBLE_EQ(premium->Width, 200.5);
  EXPECT_TRUE(premium->IsPublic);
  EXPECT_EQ(premium->Featured, "yes");

  auto collection = ReadFixture<StickerCollectionModel>("stickers.json", "collection");
  EXPECT_EQ(collection->CollectionId, "c1");
  EXPECT_EQ(collection->ItemsCount, 4);
}

TEST(StickerStampTest, AThumbnailMakesAnArtisticBrushUnlessLaterKeysSayOtherwise) {
  auto artistic = ReadFixture<Stamp>("stickers.json", "artistic");
  ASSERT_NE(artistic, nullptr);
  EXPECT_EQ(artistic->BrushCategory, BrushCategory::Artistic);
  EXPECT_EQ(artistic->Icon, "https://cdn.test/ink.png");
  EXPECT_EQ(artistic->CategoryName(), "Artistic");
  EXPECT_EQ(artistic->Thickness, 5);
  // The thickness of 5 stays although the maximum is 1: the record does not limit one by the
  // other.
  EXPECT_EQ(artistic->MaxThickness, 1);
  EXPECT_EQ(artistic->Resources.size(), 2u);
  // Resources keep their JSON text, so the quotation marks are part of the value.
  EXPECT_EQ(artistic->Resources[0].Text, "\"a.png\"");
  EXPECT_EQ(artistic->HueDistance, 0.5);
  // A missing number stays empty and does not become 0.
  EXPECT_EQ(artistic->HueFlow, std::nullopt);

  auto later = ReadFixture<Stamp>("stickers.json", "iconAfterThumb");
  // Here the icon's key follows the thumbnail's, so the last writer wins.
  EXPECT_EQ(later->Icon, "ms-appx:///Assets/own.png");
  EXPECT_EQ(later->BrushCategory, BrushCategory::Drawing);

  auto dotted = ReadFixture<Stamp>("stickers.json", "dotted");
  EXPECT_EQ(dotted->BrushCategory, BrushCategory::Dotted);
  EXPECT_EQ(dotted->MaxThickness, 8);
  // The setter behaves after reading as it does during it: the thumbnail replaces even a category
  // that was read explicitly.
  dotted->ThumbUrl("https://cdn.test/x.png");
  EXPECT_EQ(dotted->BrushCategory, BrushCategory::Artistic);

  auto lowerCase = ReadFixture<Stamp>("stickers.json", "otherCase");
  EXPECT_EQ(lowerCase->BrushCategory, BrushCategory::Drawing);
  lowerCase->CategoryName("");
  lowerCase->CategoryName("BrushesErase");
  EXPECT_EQ(lowerCase->CategoryName(), "BrushesErase");
}

TEST(StickerStampTest, TheOlderStampReadsHyphenatedKeysAndNamesItsIconAfterTheShape) {
  auto legacy = ReadFixture<Legacy::Stamp>("stickers.json", "legacy");
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->VaryOpacity, "pressure");
  EXPECT_DOUBLE_EQ(legacy->HueJitter, 0.25);
  EXPECT_EQ(legacy->Thickness, 3);
  EXPECT_EQ(legacy->TapResource, "tap");
  // Each "\\\\" in the literal is two backslashes, so the expected address really holds doubled
  // separators.
  EXPECT_EQ(legacy->Icon(), "ms-appx:///Assets\\\\Brushes\\\\dot.png");
  // A thumbnail takes precedence over the address built from the shape's name.
  EXPECT_EQ(ReadFixture<Legacy::Stamp>("stickers.json", "legacyWithThumb")->Icon(), "https://cdn.test/l.png");
}
