/*
 * Reads photo records from a JSON fixture and checks the values they derive from it: the address
 * shown, the small previews, equality and the public flag. Several of these depend on the order of
 * calls, since a preview is built from the address known at the time. The last test reads plain
 * members of nested records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/records/DepositPhotoContent.h"
#include "network/records/Location.h"
#include "network/records/Photo.h"
#include "network/records/PhotoUploadResponse.h"
#include "network/records/UnsplashPhotoContent.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::ReadFixture;

TEST(PhotoRecordsTest, DepositPhotosShowTheirUrlOnlyForPhotos) {
  struct Case {
    const char* name;
    std::string shown;
  };
  // Only the record typed as a photo shows its own address; a vector and an untyped record both
  // fall back to the one in their data.
  for (const auto& c : {Case{"depositPhoto", "https://cdn.test/d.jpg"}, Case{"depositVector", "https://cdn.test/v-data.jpg"},
                        Case{"depositUntyped", "https://cdn.test/u-data.jpg"}}) {
    auto photo = ReadFixture<DepositPhotoContent>("photos.json", c.name);
    EXPECT_EQ(photo->PhotoUrl(), c.shown) << c.name;
    EXPECT_EQ(photo->urlR240x240()->ToString(), c.shown + "?r240x240") << c.name;
    // Assigning another address has no effect on what is shown.
    photo->PhotoUrl("https://elsewhere.test/x.jpg");
    EXPECT_EQ(photo->PhotoUrl(), c.shown) << c.name;
  }
}

TEST(PhotoRecordsTest, SmallPreviewsAreMadeOnceTheUrlIsKnown) {
  auto photo = ReadFixture<Photo>("photos.json", "photo");
  EXPECT_EQ(photo->urlR240x240()->ToString(), "https://cdn.test/p1.jpg?r240x240");
  // Both preview members give the same r240x240 address, whatever the name of this one suggests.
  EXPECT_EQ(photo->urlR250x250(), "https://cdn.test/p1.jpg?r240x240");
  // A preview already made is kept, so it still points to p1.jpg after the address changes.
  photo->PhotoUrl("https://cdn.test/changed.jpg");
  EXPECT_EQ(photo->urlR240x240()->ToString(), "https://cdn.test/p1.jpg?r240x240");

  auto later = ReadFixture<Photo>("photos.json", "photoWithoutUrl");
  // Without an address the value from the record stays and the other preview is unset. Setting
  // PhotoUrl then fills both, replacing x.
  EXPECT_EQ(later->urlR250x250(), "x");
  EXPECT_FALSE(later->urlR240x240().has_value());
  later->PhotoUrl("https://cdn.test/late.jpg");
  EXPECT_EQ(later->urlR240x240()->ToString(), "https://cdn.test/late.jpg?r240x240");
  EXPECT_EQ(later->urlR250x250(), "https://cdn.test/late.jpg?r240x240");
}

TEST(PhotoRecordsTest, PhotosAreEqualByIdAndShareOnePublicFlag) {
  auto a = ReadFixture<Photo>("photos.json", "photo");
  auto b = ReadFixture<Photo>("photos.json", "samePhotoElsewhere");
  auto c = ReadFixture<Photo>("photos.json", "photoWithoutUrl");
  EXPECT_EQ(*a, *b);
  EXPECT_FALSE(*a == *c);
  EXPECT_EQ(a->IsPublic(), true);
  EXPECT_EQ(c->isPublic(), false);
  // A flag the record does not give stays unset, which is distinct from false.
  EXPECT_EQ(b->IsPublic(), std::nullopt);

  std::vector<std::string> changed;
  c->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  c->IsPublic(true);
  // Both setters write the same flag. The second call brings no new value, so one notification is
  // expected, under the name IsPublic.
  c->isPublic(true);
  EXPECT_EQ(c->isPublic(), true);
  EXPECT_EQ(changed, std::vector<std::string>{"IsPublic"});
}

TEST(PhotoRecordsTest, StockPhotosAndUploadRepliesReadTheirMembers) {
  auto stock = ReadFixture<UnsplashPhotoContent>("photos.json", "stock");
  EXPECT_EQ(stock->PhotoUrl(), "https://cdn.test/o.jpg");
  EXPECT_EQ(stock->PreviewUrl, "https://cdn.test/o-small.jpg");
  EXPECT_EQ(stock->User->WebUrl, "https://people.test/ann");

  auto upload = ReadFixture<PhotoUploadResponse>("photos.json", "upload");
  // Stops here on a failed read, because the lines below dereference the record.
  ASSERT_NE(upload, nullptr);
  EXPECT_EQ(upload->photoID, "up1");
  EXPECT_EQ(upload->Tags.size(), 2u);
  EXPECT_TRUE(upload->HasWatermark);
  EXPECT_EQ(upload->Width, 640);
  EXPECT_EQ(upload->Location->city, "Yerevan");
  EXPECT_EQ(upload->Location->coordinates.size(), 2u);
  EXPECT_EQ(upload->User->photo(), "https://cdn.test/a.jpg?c120x120");

  auto location = ReadFixture<LocationResponse>("photos.json", "locationReply");
  EXPECT_EQ(location->response->resolved_location->street, "Main");
}
