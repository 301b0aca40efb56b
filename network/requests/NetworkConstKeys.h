/*
 * Holds the request paths and key names as compile-time text, so code that builds an address or
 * reads an item refers to a name instead of repeating a literal. Nothing here runs: the values are
 * pieces, and their endings say what must follow. A path ending in "/" takes an id or name next,
 * one ending in "?" or "&" takes key=value pairs, and one ending in "=" takes a bare value.
 * UrlText::Join puts parts together without adding separators, so a changed ending changes the
 * address built from it. The constants view string literals, which live as long as the program, so
 * copies of a Text stay valid.
 */
#pragma once

#include <string_view>

namespace LumivaPro::Network {

// The backend's paths, query keys and item keys by name. "{0}" stands for an id.
class NetworkConstKeys final {
 public:
  using Text = std::string_view;

  // AI service paths.
  static constexpr Text Effects = "/effects/";
  static constexpr Text Photos = "/photos/";
  static constexpr Text Matting = "/matting/";
  static constexpr Text Sketch = "/sketch/";
  // The "?" is already part of the text, so the query follows directly: with "a=1" appended it
  // reads /v2/face-landmarks/?a=1. Adding another "?" would make it part of the first key.
  static constexpr Text FaceLandmarks = "/v2/face-landmarks/?";
  static constexpr Text FaceCollage = "/v2/face-collage/?";
  static constexpr Text StyleTransfer = "/v2/styleTransfer/?";

  // Upload and item keys.
  static constexpr Text StreamsShow = "/streams/show/";
  // From here to Sources the texts are bare key names with no slash, unlike StreamsShow above
  // them.
  static constexpr Text HasWatermark = "has_watermark";
  static constexpr Text IsMature = "mature";
  static constexpr Text Timestamp = "timestamp";
  static constexpr Text Type = "type";
  static constexpr Text IsPublic = "public";
  static constexpr Text IsOriginal = "is_original";
  static constexpr Text Sources = "sources";
  // Has no leading slash, unlike the search path below. Under standard URI resolution the two
  // forms differ when the base address has a path: against a base ending in /api/,
  // "stickers/add.json" lands under /api/, while a leading slash would replace /api/. Keep the
  // form when editing.
  static constexpr Text UploadSticker = "stickers/add.json";
  static constexpr Text SearchCards = "/stickers/mixed/freetoedit/search.json?";
  static constexpr Text Settings = "/settings";

  // Photos.
  static constexpr Text GetPhotosInfo = "/photos/show/";
  static constexpr Text GetPhotosLikesInfo = "/photos/likes/show/";
  static constexpr Text GetPhotosRepostsInfo = "/photos/reposts/show/";
  // This path and the two relations paths below have no leading slash, while their neighbours do,
  // so they can't be swapped into the same joining code without checking the result.
  static constexpr Text GetPhotosOriginalsInfo = "photos/sources/show/";
  static constexpr Text GetPhotosRelationsInfo = "photos/relations/show/";
  static constexpr Text GetPhotosRelationsCount = "photos/relations/count/";
  static constexpr Text GetPhotosForksInfo = "/photos/forks/show/";
  static constexpr Text GetPhotosSimilarInfo = "/photos/show/similars/";
  static constexpr Text PopularUsers = "/users/show/popular.json";
  static constexpr Text UsersTop = "/users/top.json";
  // Holds the same text as DiscoverPopularPhotos further down; a change to the path has to be made
  // in both.
  static constexpr Text Popular = "/photos/show/popular2.json";
  static constexpr Text Recent = "/photos/show/recent.json";
  static constexpr Text Featured = "/photos/show/featured.json";
  static constexpr Text MyNetwork = "/photos/show/network.json";
  static constexpr Text MyNetworkRelevant = "/photos/show/network_relevant.json";
  // A general photo search path with its query left open: the search terms have to come from the
  // caller's parameters, since the constant holds none.
  static constexpr Text FollowingHashtags = "/photos/search.json?";
  static constexpr Text TopTags = "/tags/top.json";
  static constexpr Text GetTags = "/tags/show/";
  static constexpr Text GetCommentUri = "/photos/comments/show/";
  // Completed by an id placed right after the final slash: with id 42 the text becomes
  // /photos/remove/42. The like and repost paths below take their id in the same way.
  static constexpr Text RemovePhoto = "/photos/remove/";
  static constexpr Text LikePhoto = "/photos/likes/add/";
  static constexpr Text UnlikePhoto = "/photos/likes/remove/";
  static constexpr Text RepostPhoto = "/photos/reposts/add/";
  static constexpr Text UnrepostPhoto = "/photos/reposts/remove/";
  static constexpr Text UnsplashPhotoContent = "/photos/unsplash/search?";
  static constexpr Text DepositPhotoContent = "/photos/mixed/freetoedit/search.json?";

  // Templates.
  static constexpr Text AllSizeTemplate = "/templates/ratios/all_sizes";
  // Takes a tag as its next segment. TextTemplate below is this same prefix with the tag
  // text_template_v2 already filled in.
  static constexpr Text SearchTemplate = "/templates/tags/";
  static constexpr Text CurrentTemplate = "/templates/";
  static constexpr Text TemplateSticker = "/shop/package_autumn_templates/items/";
  static constexpr Text TextTemplate = "/templates/tags/text_template_v2";
  // Equal to CurrentTemplate, so both names lead to the same address for the same id.
  static constexpr Text TextTemplateItem = "/templates/";

  // Searches, comments and reports.
  static constexpr Text SearchTagData = "/tags/search.json?";
  static constexpr Text SearchStickersViaTag = "/stickers/search.json?";
  // The query is already begun with two fixed parameters, so this one ends in "&" and further
  // pairs follow without a "?". A parameter map added here should not repeat type or market, or
  // the query would hold the key twice.
  static constexpr Text SearchPhotosCardVersion = "/search/cards.json?type=photos&market=microsoft_store&";
  static constexpr Text ReportPhoto = "/photos/reports/add/";
  static constexpr Text RemovePhotoComment = "/photos/comments/remove/";
  static constexpr Text AddPhotoComment = "/photos/comments/add/";

  // The user's stickers, photos, collections and streams.
  static constexpr Text SaveSticker = "users/stickers/saved/add.json";
  // The id belongs in the middle, so "{0}" must be replaced before sending; appending is not
  // enough. With id 42 the path becomes users/stickers/saved/remove/42.json.
  static constexpr Text UnSaveSticker = "users/stickers/saved/remove/{0}.json";
  static constexpr Text Followers = "/users/followers/show/";
  static constexpr Text Followings = "/users/following/show/";
  static constexpr Text UserPhotos = "users/photos/show/";
  static constexpr Text UsersPhotosStickers = "users/photos/stickers/show/";
  // Extends the StreamsShow prefix with a fixed name in the place of an id, and leaves the query
  // open.
  static constexpr Text UsersStickers = "/streams/show/sticker.json?";
  static constexpr Text StickersRemove = "stickers/remove/";
  // Has no slash on either side, so code that adds a segment must supply the slash itself.
  static constexpr Text UserCollections = "collections";
  // With id 7 in place of "{0}" this gives collections/7/items/. The trailing slash leaves room
  // for one more segment, which StickerCurrentCollectionItems fills with "sticker".
  static constexpr Text UserCollectionItems = "collections/{0}/items/";
  static constexpr Text PhotosStream = "/photos/streams/show/";
  static constexpr Text DeleteStream = "/streams/remove/";
  static constexpr Text RenameStream = "/streams/update/";
  static constexpr Text AddStream = "/streams/add.json";
  static constexpr Text AddPhotoToStream = "/streams/photos/add/";
  static constexpr Text RemovePhotoFromStream = "/streams/photos/remove/";

  // Following, blocking, places and tags.
  static constexpr Text FollowingAdd = "/users/following/add/";
  static constexpr Text FollowingRemove = "/users/following/remove/";
  static constexpr Text BlockAdd = "/users/blocks/add/";
  static constexpr Text BlockRemove = "/users/blocks/remove/";
  static constexpr Text Places = "/places/search.json";
  static constexpr Text UsersTags = "/users/tags/show.json";
  static constexpr Text AddTag = "/users/tags/add/";
  static constexpr Text RemoveTag = "/users/tags/remove/";
  // Ends inside the query, right after "near=", so the next text is the value itself. It should be
  // escaped first, as UrlText::QueryValue does: a comma becomes %2C, and an "&" in the value can't
  // start a new parameter.
  static constexpr Text LocationBasedPhotos = "/photos/search.json?near=";
  static constexpr Text LocationBasedUsers = "/users/search.json?near=";
  static constexpr Text DiscoverPopularPhotos = "/photos/show/popular2.json";
  static constexpr Text MFPhotos = "/photos/recommendations/mf.json?";

  // Uploads.
  static constexpr Text UploadToNet = "photos/add.json";
  static constexpr Text UploadAvatar = "users/photo/add.json";
  static constexpr Text UploadCover = "users/cover/add.json";
  static constexpr Text UpdatePhoto = "/photos/update/";
  static constexpr Text UpdateSticker = "/stickers/update/";
  static constexpr Text GenerateUrl = "/photos/generate_url.json";

  // Item keys of an upload.
  static constexpr Text ImageHeight = "height";
  static constexpr Text ImageWidth = "width";
  static constexpr Text Path = "path";
  static constexpr Text ThumbPath = "thumb_path";
  static constexpr Text Tags = "tags";
  static constexpr Text Title = "title";
  static constexpr Text Desc = "desc";
  static constexpr Text ItemCategory = "item_category";
  static constexpr Text Status = "status";
  static constexpr Text ConstProgress = "progress";
  static constexpr Text LumivaId = "lumiva_id";
  static constexpr Text LumivaUrl = "lumiva_url";
  static constexpr Text CurrentNetworkName = "network_name";
  static constexpr Text Location = "location";
  static constexpr Text LocationZip = "location_zip";
  static constexpr Text LocationCountry = "location_country";
  static constexpr Text LocationPlace = "location_place";
  static constexpr Text LocationState = "location_state";
  static constexpr Text LocationCity = "location_city";
  static constexpr Text LocationStreet = "location_street";
  static constexpr Text LocationLat = "location_lat";
  static constexpr Text LocationLon = "location_lon";
  static constexpr Text FreeToEdit = "freetoedit";
  // Carries the "#" that FreeToEdit lacks. In an address a raw "#" starts the fragment, so this
  // text must be escaped to %23freetoedit before it goes into a path or query.
  static constexpr Text HashtagFreeToEdit = "#freetoedit";

  // Discovery.
  static constexpr Text Explore = "/cards.json?market=microsoft_store&type=actionable_explore&version=1";
  // The same text as the item key Location, kept under its own name for use in discovery.
  static constexpr Text ActionableLocation = "location";
  static constexpr Text ActionableLocationRegistered = "users/location";

  // Accounts.
  static constexpr Text UpdateUser = "/users/update.json";
  static constexpr Text LoginUser = "/users/signin.json";
  static constexpr Text GetUserUri = "/users/show/";
  static constexpr Text Register = "users/signup.json";
  static constexpr Text Reset = "/users/reset.json";

  // Shop and sticker collections.
  static constexpr Text GetShopByCategoryUrl = "/shop/categories/";
  static constexpr Text GetUsersPackages = "/users/packages/show.json";
  static constexpr Text StickerCollections = "/editor/collections/sticker";
  // UserCollectionItems with "sticker" added; its "{0}" must be replaced in the same way.
  static constexpr Text StickerCurrentCollectionItems = "collections/{0}/items/sticker";
};

}  // namespace LumivaPro::Network
