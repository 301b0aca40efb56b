/*
 * Checks the address text that request builders make from a controller's request properties. Most
 * tests are tables whose rows go through Build, which puts the properties into a controller, calls
 * the builder and returns its text for an exact comparison. Other tests resolve that text against
 * a base address, look at the exceptions for missing input, or watch the controller's own map
 * change. Configuration, the signed-in user, the clock and the time zone are state shared with the
 * code under test, so the tests that depend on them set them up first.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "network/requests/UrlText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/threading/Clock.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::SignedIn;
using Platform::Net::Uri;

namespace {

using Builder = std::string (*)(IRequestController&);
using Entries = std::vector<RequestPropertyMap::Entry>;
using C = LumivaRequestConnection;
using U = LumivaRequestUrlConstructor;

// One table row. The name is used only in failure messages. The properties are optional because no
// map and an empty map are different inputs: GetUserCollection throws ArgumentNullException
// without a map, while GetCollageGridsUrl gets an empty one and still builds its address.
struct Case {
  const char* name;
  Builder builder;
  // Null for a controller without request properties.
  std::optional<Entries> properties;
  // Compared character by character, so a leading slash or a trailing "?" is part of the
  // expectation. The slash decides how the text later joins a base address.
  std::string expected;
};

// Gives null for nullopt but an empty map for an empty list. Entries are added in the order
// written, and the expected query strings follow that order: offset before limit in a row means
// offset=0&limit=30 in the result.
std::shared_ptr<RequestPropertyMap> MapOf(const std::optional<Entries>& entries) {
  if (!entries) return nullptr;
  auto map = std::make_shared<RequestPropertyMap>();
  for (const auto& [key, value] : *entries) map->Add(key, value);
  return map;
}

// A controller that only carries `properties` for the builders.
std::shared_ptr<RequestController> Holding(std::shared_ptr<RequestPropertyMap> properties = nullptr) {
  // GetSettingsUrl only fills the constructor's argument here. The tests call the builder they
  // check themselves and pass this controller to it.
  auto controller = std::make_shared<RequestController>(LumivaRequestUrlConstructor::GetSettingsUrl);
  // Moves the pointer, not the map. A test that keeps its own pointer to the map therefore sees
  // what a builder does to it, which the sticker search test relies on.
  controller->RequestProperties(std::move(properties));
  return controller;
}

// The temporary controller lives until the end of the full expression, so the reference handed to
// the builder is valid for the whole call, and the text is returned by value. Exceptions pass
// through unchanged for EXPECT_THROW to see.
std::string Build(Builder builder, const std::optional<Entries>& entries) { return builder(*Holding(MapOf(entries))); }

class UrlBuildersTest : public ::testing::Test {
 protected:
  // Must stay above config, whose initialiser calls folders.Local(): members are constructed in
  // the order of their declaration.
  Lumiva::Testing::AppFolders folders;
  // Each service has its own port, so the port in a result shows which setting was read: 7001 for
  // AiService, 7002 for Cdn, 7003 to 7005 for the sign-in providers. Some addresses end in a slash
  // and some do not, and the resolution test depends on that difference.
  Lumiva::Testing::LocalConfig config{folders.Local(), R"({
      "AiService": {"BaseUrl": "http://127.0.0.1:7001"},
      "Cdn": {"BaseUrl": "http://127.0.0.1:7002/grids"},
      "OAuth": {"Facebook": {"ApiBaseUrl": "http://127.0.0.1:7003/"},
                "Google": {"ApiBaseUrl": "http://127.0.0.1:7004/", "EmailScope": "https://scopes.test/userinfo.email"},
                "Microsoft": {"ApiBaseUrl": "http://127.0.0.1:7005/v5.0/"}}})"};
};

void ExpectTable(const std::vector<Case>& cases) {
  // EXPECT lets the loop go on after a wrong row, so one run reports each mismatch by name. A
  // builder that throws still ends the whole test.
  for (const auto& c : cases) EXPECT_EQ(Build(c.builder, c.properties), c.expected) << c.name;
}

}  // namespace

TEST_F(UrlBuildersTest, ConnectionBuilders) {
  ExpectTable({
      {"shop", C::GetShopItemsByCategory, Entries{{"type", "stickers"}, {"short", "0"}, {"tag", "x"}},
       "/shop/categories/stickers?short=0"},
      {"sticker collections", C::GetUserStickerCollections, std::nullopt, "/editor/collections/sticker"},
      {"collection items with a type", C::GetCollectionItems,
       Entries{{"collection_id", "12"}, {"type", "sticker"}, {"photos_limit", "30"}, {"photos_offset", "0"}},
       "collections/12/items/sticker?photos_limit=30&photos_offset=0"},
      {"collection items without a type", C::GetCollectionItems,
       Entries{{"collection_id", "12"}, {"photos_limit", "30"}}, "collections/12/items/?photos_limit=30"},
      {"collections", C::GetUserCollection, Entries{{"offset", "0"}, {"limit", "30"}}, "collections?offset=0&limit=30"},
      {"public pictures", C::GetUserPublicPics, Entries{{"id", "7"}, {"limit", "30"}}, "users/photos/show/7.json?limit=30"},
      {"reset", C::GetResetUrl, std::nullopt, "/users/reset.json"},
      {"register", C::GetRegisterUrl, std::nullopt, "users/signup.json"},
      {"user info", C::GetUserInfoUrl, Entries{{"id", "7"}}, "/users/show/7.json"},
      {"sign-in", C::GetLoginUserUrl, std::nullopt, "/users/signin.json"},
      {"style transfer", C::GetStyleTransferItem,
       Entries{{"original_photo_id", "a"}, {"style_photo_url", "https://x/y z.png"}, {"skip_upsample", "false"}},
       "/v2/styleTransfer/?original_photo_id=a&style_photo_url=https%3A%2F%2Fx%2Fy+z.png&skip_upsample=false"},
      {"face collage", C::GetFaceCollage, Entries{{"landmarks_id", "l"}, {"width", "512"}},
       "/v2/face-collage/?landmarks_id=l&width=512"},
      {"face landmarks", C::GetFaceLandmarks, Entries{{"photo_id", "p"}}, "/v2/face-landmarks/?photo_id=p"},
      {"stock photos", C::GetPhotosUrl, Entries{{"q", "red car"}, {"page", "1"}}, "/photos/unsplash/search?q=red+car&page=1"},
      {"ready URL", C::GetRequestDefValue, std::nullopt, ""},
  });
}

TEST_F(UrlBuildersTest, ConstructorBuilders) {
  // A std::string and not a literal pointer, because the facebook row appends the token to it with
  // +.
  const std::string facebookFields =
      "me?fields=location,first_name,last_name,middle_name,name,link,work,education,gender,timezone,email,picture";
  // A space in a path segment becomes %20, as in pop%20art, while a query uses "+". The template
  // builders take the id from the key of an entry, so {"5501", ""} gives /templates/5501.
  // GetStreamsUrl uses up id and type for the path and lists the rest after "?", which remains
  // even when nothing follows. Template search moves q into the path in the same way. Collage
  // grids come out as an absolute address, built on the configured Cdn address. In the facebook
  // row the "&" of the token "T&1" turns into %26, so it cannot start another parameter.
  ExpectTable({
      {"magic", U::GetMagicUrl, Entries{{"name", "pop art"}, {"sid", "s1"}}, "/effects/pop%20art/s1"},
      {"magic photo", U::GetPhotoForMagicUrl, Entries{{"sid", "s1"}}, "/photos/s1"},
      {"photo", U::GetPhoto, Entries{{"sid", "s1"}}, "/v2/photos/s1"},
      {"matting", U::GetMattingUrl, Entries{{"sid", "s1"}}, "/matting/s1"},
      {"sketch", U::GetSketchUrl, Entries{{"sid", "s1"}}, "/sketch/s1"},
      {"photo upload", U::GetUploadImageToLumivaUrl, std::nullopt, "photos/add.json"},
      {"sticker upload", U::GetUploadStickerToLumivaUrl, std::nullopt, "stickers/add.json"},
      {"user stickers ignore the properties", U::GetUserStikersUrl, Entries{{"a", "b"}}, "/streams/show/sticker.json?"},
      {"stream with a type", U::GetStreamsUrl, Entries{{"id", "7"}, {"type", "saved"}}, "/streams/show/saved/7.json?"},
      {"stream without a type", U::GetStreamsUrl, Entries{{"id", "7"}}, "/streams/show/7.json?"},
      {"stream and the rest", U::GetStreamsUrl, Entries{{"id", "7"}, {"type", "saved"}, {"limit", "30"}},
       "/streams/show/saved/7.json?limit=30"},
      {"settings", U::GetSettingsUrl, std::nullopt, "/settings"},
      {"sticker search keeps a query", U::GetSearchCardsUrl,
       Entries{{"repeat_value", "3"}, {"q", "cats"}, {"photos_offset", "0"}, {"photos_limit", "30"}},
       "/stickers/mixed/freetoedit/search.json?repeat_value=3&q=cats&photos_offset=0&photos_limit=30"},
      {"sticker search drops an empty query", U::GetSearchCardsUrl, Entries{{"q", ""}, {"limit", "30"}},
       "/stickers/mixed/freetoedit/search.json?limit=30"},
      {"text templates", U::GetTextTemplatesUrl, Entries{{"limit", "30"}}, "/templates/tags/text_template_v2?limit=30"},
      {"text template", U::GetTextTemplateItemUrl, Entries{{"5501", ""}}, "/templates/5501"},
      {"current template", U::GetCurrentTemplate, Entries{{"5501", ""}}, "/templates/5501"},
      {"template resource", U::GetStickerOrTextTemplate, Entries{{"77", ""}}, "/shop/package_autumn_templates/items/77"},
      {"template search", U::GetSearchTemplatesUrl,
       Entries{{"q", "love"}, {"market", "microsoft_store"}, {"offset", "0"}, {"shuffleFactor", "290"}, {"limit", "30"}},
       "/templates/tags/love?market=microsoft_store&offset=0&shuffleFactor=290&limit=30"},
      {"all sizes", U::GetAllSizesTemplatesUrl, Entries{{"offset", "0"}, {"limit", "30"}},
       "/templates/ratios/all_sizes?offset=0&limit=30"},
      {"free-to-edit photos", U::GetDepositPhotosUrl, Entries{{"q", "a"}}, "/photos/mixed/freetoedit/search.json?q=a"},
      {"stock photos", U::GetUnsplashPhotosUrl, Entries{{"q", "a"}}, "/photos/unsplash/search?q=a"},
      {"collage grids", U::GetCollageGridsUrl, Entries{}, "http://127.0.0.1:7002/grids/47464290032319133553.json"},
      {"update user", U::GetUpdateUserUrl, std::nullopt, "/users/update.json"},
      {"facebook profile", U::GetFacebookUserInfoUrl, Entries{{"access_token", "T&1"}}, facebookFields + "&access_token=T%261"},
      {"google profile", U::GetGoogleUserinfoUrl, Entries{{"access_token", "T"}},
       "oauth2/v1/userinfo?access_token=T&scope=https://scopes.test/userinfo.email%20"},
      {"live profile", U::GetLiveUserInfoUrl, Entries{{"access_token", "T"}}, "me?access_token=T"},
  });
}

TEST_F(UrlBuildersTest, BuildersNoScreenRequests) {
  // Builders differ in whether an id used in the path is repeated in the query: the photo stream
  // gives 5.json?id=5&limit=3, forks give 5.json?limit=2. For live folders, type is translated
  // into a filter: "folderonly" asks for albums and folders, "all" adds photos, and type itself is
  // not sent. Photo info sends full=0 unless the caller supplies a value. The explore builder has
  // a fixed query, so properties are joined with "&" and nothing is appended without them.
  ExpectTable({
      {"explore with properties", U::GetActionableExploreUrl, Entries{{"a", "b"}},
       "/cards.json?market=microsoft_store&type=actionable_explore&version=1&a=b"},
      {"explore without", U::GetActionableExploreUrl, std::nullopt,
       "/cards.json?market=microsoft_store&type=actionable_explore&version=1"},
      {"report", U::GetReportPhotoUrl, Entries{{"id", "5"}}, "/photos/reports/add/5.json"},
      {"add to stream", U::GetPhotoToStreamAdderUrl, Entries{{"id", "5"}}, "/streams/photos/add/5.json"},
      {"photo stream", U::GetPhotosStream, Entries{{"id", "5"}, {"limit", "3"}}, "/photos/streams/show/5.json?id=5&limit=3"},
      {"user photos", U::GetUserPhotosUrl, Entries{{"id", "5"}}, "users/photos/show/5.json?id=5&remix_attribution=1"},
      {"live folders only", U::GetLiveFolderUrl, Entries{{"FolderId", "f"}, {"access_token", "t"}, {"type", "folderonly"}},
       "f/files?filter=albums,folders&access_token=t"},
      {"live folder", U::GetLiveFolderUrl,
       Entries{{"FolderId", "f"}, {"access_token", "t"}, {"type", "all"}, {"limit", "3"}},
       "f/files?filter=albums,folders,photos&access_token=t&limit=3"},
      {"photo cards", U::GetSearchPhotosCard, Entries{{"q", "a"}}, "/search/cards.json?type=photos&market=microsoft_store&q=a"},
      {"recommendations", U::GetMFPhotos, std::nullopt, "/photos/recommendations/mf.json?"},
      {"near", U::GetLocationBasedPhotos, std::nullopt, "/photos/search.json?near=40.7128,-74.0060"},
      {"popular", U::GetPopularPhotosUrl, std::nullopt, "/photos/show/popular2.json"},
      {"reposts", U::GetPhotoRepostsUrl, Entries{{"id", "5"}}, "/photos/reposts/show/5.json?id=5"},
      {"similar", U::GetPhotosSimilarUrl, Entries{{"id", "5"}}, "/photos/show/similars/5.json"},
      {"forks", U::GetPhotosForksUrl, Entries{{"id", "5"}, {"limit", "2"}}, "/photos/forks/show/5.json?limit=2"},
      {"relation count", U::GetPhotosRelationsCountUrl, Entries{{"id", "5"}, {"limit", "2"}},
       "photos/relations/count/5.json?limit=2"},
      {"relations", U::GetPhotosRelationsUrl, Entries{{"id", "5"}, {"limit", "2"}}, "photos/relations/show/5.json?limit=2"},
      {"originals", U::GetPhotosOriginalsUrl, Entries{{"id", "5"}, {"limit", "2"}}, "photos/sources/show/5.json?limit=2"},
      {"likes", U::GetPhotoLikesUrl, Entries{{"id", "5"}}, "/photos/likes/show/5.json?id=5"},
      {"by type", U::GetPhotosByType, Entries{{"type", "recent"}, {"limit", "2"}}, "/photos/show/recent.json?limit=2"},
      {"photo info", U::GetPhotInfoUrl, Entries{{"id", "5"}}, "/photos/show/5.json?full=0&remix_attribution=1"},
      {"full photo info", U::GetPhotInfoUrl, Entries{{"id", "5"}, {"full", "1"}}, "/photos/show/5.json?full=1&remix_attribution=1"},
      {"hashtags", U::GetFollowingHashtags, Entries{{"tags", "a"}}, "/photos/search.json?tags=a&statement=OR"},
  });
}

TEST_F(UrlBuildersTest, TheLocationPathDependsOnASignedInUserWithAKey) {
  // Nobody is signed in yet, which gives the short path.
  EXPECT_EQ(Build(U::GetLocationForActionable, std::nullopt), "location");
  {
    // A key made only of spaces counts as no key, so having a user is not enough to change the
    // path. The block ends this object's life before the next user is signed in.
    SignedIn blank("u1", "   ");
    EXPECT_EQ(Build(U::GetLocationForActionable, std::nullopt), "location");
  }
  SignedIn user("u1", "K");
  EXPECT_EQ(Build(U::GetLocationForActionable, std::nullopt), "users/location");
}

TEST_F(UrlBuildersTest, OutsideInputStaysInsideItsPathSegment) {
  // A slash inside a value becomes %2F, so "../users/update.json" remains a single segment. A
  // value that is exactly "." or ".." holds nothing that ordinary escaping would change, yet
  // address resolution would act on it, so its dots are written as %2E. Dots next to other
  // characters are left alone, as in ..%2Fx. "?" and "#" are escaped too, otherwise the id
  // "1?admin=1#x" would start a query and a fragment.
  ExpectTable({
      {"search text climbing out", U::GetSearchTemplatesUrl, Entries{{"q", "../users/update.json"}},
       "/templates/tags/..%2Fusers%2Fupdate.json?"},
      {"a parent segment", U::GetSearchTemplatesUrl, Entries{{"q", ".."}}, "/templates/tags/%2E%2E?"},
      {"a current segment", C::GetUserInfoUrl, Entries{{"id", "."}}, "/users/show/%2E.json"},
      {"a template id with a query", U::GetTextTemplateItemUrl, Entries{{"1?admin=1#x", ""}},
       "/templates/1%3Fadmin%3D1%23x"},
      {"a collection id", C::GetCollectionItems, Entries{{"collection_id", ".."}, {"type", "a/b"}},
       "collections/%2E%2E/items/a%2Fb?"},
      {"a shop type", C::GetShopItemsByCategory, Entries{{"type", "../x"}, {"short", "0"}},
       "/shop/categories/..%2Fx?short=0"},
      {"an effect name", U::GetMagicUrl, Entries{{"name", ".."}, {"sid", "a/../b"}}, "/effects/%2E%2E/a%2F..%2Fb"},
      {"a stream type", U::GetStreamsUrl, Entries{{"id", "1"}, {"type", ".."}}, "/streams/show/%2E%2E/1.json?"},
      {"a token with separators", U::GetLiveUserInfoUrl, Entries{{"access_token", "a&b=c#d"}},
       "me?access_token=a%26b%3Dc%23d"},
  });
}

TEST_F(UrlBuildersTest, ALeadingSlashReplacesTheBasePathAndNoneAppendsToIt) {
  struct Resolution {
    Builder builder;
    Entries properties;
    std::string expected;
  };
  // The final slash matters: without it, resolving a relative path would replace the "api" segment
  // instead of adding to it.
  Uri backend("http://127.0.0.1:7000/api/");
  // With the base path /api/, "/users/signin.json" resolves to /users/signin.json and loses api,
  // while "users/signup.json" resolves to /api/users/signup.json. Adding or removing a leading
  // slash in a builder thus changes the endpoint. The absolute grid address ignores the base
  // altogether. The %2E%2E rows show that the escaped dots survive resolution: they are neither
  // decoded nor treated as a step up.
  for (const auto& c : std::vector<Resolution>{
           {C::GetLoginUserUrl, {}, "http://127.0.0.1:7000/users/signin.json"},
           {C::GetRegisterUrl, {}, "http://127.0.0.1:7000/api/users/signup.json"},
           {C::GetCollectionItems, {{"collection_id", ".."}}, "http://127.0.0.1:7000/api/collections/%2E%2E/items/?"},
           {U::GetSearchTemplatesUrl, {{"q", ".."}, {"limit", "30"}}, "http://127.0.0.1:7000/templates/tags/%2E%2E?limit=30"},
           {U::GetTextTemplateItemUrl, {{"../users/update.json", ""}}, "http://127.0.0.1:7000/templates/..%2Fusers%2Fupdate.json"},
           {U::GetCollageGridsUrl, {}, "http://127.0.0.1:7002/grids/47464290032319133553.json"},
       }) {
    EXPECT_EQ(Uri(backend, Build(c.builder, c.properties)).ToString(), c.expected);
  }
  // Held in a variable because the reference below is used across several statements and needs the
  // controller to stay alive.
  auto held = Holding();
  auto& controller = *held;
  Uri facebook = U::GetFacebookBaseUrl(controller);
  // Only the path is compared, which leaves the long field list out of this check.
  EXPECT_EQ(Uri(facebook, Build(U::GetFacebookUserInfoUrl, Entries{{"access_token", "T"}})).AbsolutePath(), "/me");
  Uri live = U::GetLiveBaseUrl(controller);
  // The builder's text has no leading slash and the configured base ends in one, so v5.0 stays in
  // the result.
  EXPECT_EQ(Uri(live, Build(U::GetLiveUserInfoUrl, Entries{{"access_token", "T"}})).ToString(),
            "http://127.0.0.1:7005/v5.0/me?access_token=T");
  // ToString gives the address as configured: no slash is added here, and Google's, configured
  // with one, keeps it.
  EXPECT_EQ(U::GetAIBaseUrl(controller).ToString(), "http://127.0.0.1:7001");
  EXPECT_EQ(U::GetGoogleBaseUrl(controller).ToString(), "http://127.0.0.1:7004/");
}

TEST_F(UrlBuildersTest, MissingPropertiesAndAddressesFailClearly) {
  using Platform::Runtime::ArgumentException;
  using Platform::Runtime::ArgumentNullException;
  using Platform::Runtime::InvalidOperationException;
  using Platform::Runtime::KeyNotFoundException;
  // There is a map, but the key that the path needs is not in it.
  EXPECT_THROW(Build(C::GetUserInfoUrl, Entries{{"name", "x"}}), KeyNotFoundException);
  // The sticker search accepts an empty q but not an absent one: {"q", ""} builds an address
  // without it, while leaving the key out throws.
  EXPECT_THROW(Build(U::GetSearchCardsUrl, Entries{{"limit", "30"}}), KeyNotFoundException);
  EXPECT_THROW(Build(U::GetMagicUrl, Entries{{"sid", "s"}}), KeyNotFoundException);
  // No map at all is reported as a null argument, apart from the missing-key case above.
  EXPECT_THROW(Build(C::GetUserCollection, std::nullopt), ArgumentNullException);
  EXPECT_THROW(Build(U::GetStreamsUrl, std::nullopt), ArgumentNullException);
  // The id is the key of an entry, so an empty map offers none and the argument is rejected.
  EXPECT_THROW(Build(U::GetTextTemplateItemUrl, Entries{}), ArgumentException);

  Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({"AiService": {"BaseUrl": ""}})");
  // Has to follow the write, so that the lookup below works with the new text and not with
  // settings already loaded. The blank address then counts as missing.
  Platform::Storage::AppConfig::Reload();
  auto held = Holding();
  auto& controller = *held;
  // Written out instead of EXPECT_THROW because the message is checked as well: it must name the
  // setting, so that whoever configures the app knows what to fill in. FAIL() is reached only if
  // nothing was thrown.
  try {
    U::GetAIBaseUrl(controller);
    FAIL();
  } catch (const InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("AiService.BaseUrl"), std::string::npos);
  }
}

TEST_F(UrlBuildersTest, TheStickerSearchDropsAnEmptyQueryFromTheControllersOwnProperties) {
  // Keeps its own pointer to the map and ignores the returned address, since the side effect is
  // what counts: building the address erases the empty q from the controller's map and leaves
  // limit, so one entry remains. Callers cannot expect the key to be there afterwards.
  auto properties = std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"q", ""}, {"limit", "30"}});
  U::GetSearchCardsUrl(*Holding(properties));
  EXPECT_FALSE(properties->ContainsKey("q"));
  EXPECT_EQ(properties->Count(), 1u);

  // A query with text in it must survive the same call.
  auto kept = std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"q", "dog"}});
  U::GetSearchCardsUrl(*Holding(kept));
  EXPECT_EQ(kept->At("q"), "dog");
}

TEST_F(UrlBuildersTest, TimeStampCountsLocalSecondsSince2000) {
  struct Moment {
    const char* zone;
    std::int64_t utcSeconds;
    std::int64_t expected;
  };
  // The clock is shared by the whole process, so the current one is kept and put back at the end.
  auto previous = Platform::Threading::Clock::Current();
  // 946684800 is midnight UTC on 1 January 2000, so 946684810 gives 10. Tokyo is nine hours ahead:
  // an instant nine hours earlier shows the same local time and gives 10 again. 946771200 is
  // midnight UTC on 2 January, which is 19:00 on 1 January in New York, hence 86400 - 18000 =
  // 68400.
  for (const auto& m : {Moment{"UTC", 946684810, 10}, Moment{"Asia/Tokyo", 946684810 - 9 * 3600, 10},
                        Moment{"America/New_York", 946771200, 86400 - 5 * 3600}}) {
    folders.SetEnvironment("TZ", m.zone);
    // Makes the C library read TZ again. Without it, local time could still be worked out for the
    // previous zone.
    tzset();
    Platform::Threading::Clock::SetCurrent(std::make_shared<Platform::Threading::ManualClock>(
        std::chrono::system_clock::time_point(std::chrono::seconds(m.utcSeconds))));
    // An EXPECT and not an ASSERT, so a mismatch does not skip the clean-up after the loop.
    EXPECT_EQ(U::TimeStamp(), m.expected) << m.zone;
  }
  Platform::Threading::Clock::SetCurrent(previous);
  // The time zone is process-wide as well. It is cleared before the last tzset(), otherwise later
  // tests could run in New York time.
  folders.SetEnvironment("TZ", std::nullopt);
  tzset();
}

TEST(UrlTextTest, ANextPageLinkGainsThePageSizeJoinedToItsQuery) {
  struct Link {
    const char* link;
    const char* sent;
  };
  // A link without a query gets "?", one with a query gets "&", and a trailing "?" or "&" is not
  // doubled. The parameter goes before a fragment, so "?a=1#top" becomes "?a=1&limit=30#top";
  // behind the "#" it would not belong to the query. The last two links contain "limit" already,
  // one in a parameter name and one in the path, and both come back unchanged.
  for (const auto& c : std::vector<Link>{
           {"http://127.0.0.1:1/p?offset=30", "http://127.0.0.1:1/p?offset=30&limit=30"},
           {"http://127.0.0.1:1/p", "http://127.0.0.1:1/p?limit=30"},
           {"http://127.0.0.1:1/p?", "http://127.0.0.1:1/p?limit=30"},
           {"http://127.0.0.1:1/p?a=1&", "http://127.0.0.1:1/p?a=1&limit=30"},
           {"http://127.0.0.1:1/p?a=1#top", "http://127.0.0.1:1/p?a=1&limit=30#top"},
           {"http://127.0.0.1:1/p?photos_offset=30&photos_limit=30", "http://127.0.0.1:1/p?photos_offset=30&photos_limit=30"},
           {"http://127.0.0.1:1/unlimited/p", "http://127.0.0.1:1/unlimited/p"},
       }) {
    EXPECT_EQ(UrlText::WithPageLimit(Uri(c.link)).ToString(), c.sent) << c.link;
  }
}
