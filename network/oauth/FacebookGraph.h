/*
 * Holds the data of Facebook's album and photo lists and of a shared page's tags. One item type
 * carries the fields of albums and photos alike, and the two From factories pick out those that
 * belong to their own kind. The item and the sharing tags also act as replies that report success
 * whatever they hold.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "network/replies/IResponse.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/Uri.h"
#include "platform/ui/core/Visibility.h"
#include "shell/BindableBase.h"

// The Facebook graph's albums and photos, as the provider's paged replies describe them.
namespace LumivaPro::Network {

class FBItem : public Lumiva::BindableBase, public IResponse {
 public:
  using Text = std::optional<std::string>;

  Text Id;
  Text Name;
  // Stays 0 when nothing fills it, so 0 does not tell an empty album from an absent count.
  std::int32_t Count = 0;
  Text CoverPhotoId;
  std::optional<Platform::Net::Uri> CoverPhotoUri;
  Text Description;
  std::optional<Platform::Net::Uri> ImageUri;
  std::shared_ptr<Platform::Imaging::WriteableBitmap> Image;
  Text Previous;
  std::optional<Platform::Net::Uri> NextUri;
  bool HasNext = false;
  bool HasPrevious = false;

  // An absent name and an empty one are treated alike: both collapse the label.
  Platform::UI::Visibility NameVisibility() const {
    return Name.value_or("").empty() ? Platform::UI::Visibility::Collapsed : Platform::UI::Visibility::Visible;
  }
  // Gives "" when there is no cover, so a caller needs no check of the optional.
  std::string CoverPhotoUriString() const { return CoverPhotoUri ? CoverPhotoUri->ToString() : std::string(); }
  bool IsSucsses() const override { return true; }
  // The result is an optional that holds "", not an empty optional: has_value() is true even
  // though there is no error.
  Text ErrorRisson() const override { return std::string(); }
};

class FBAlbum : public Platform::Runtime::Object {
 public:
  // The cover of an album that has none.
  static constexpr const char* EmptyAlbumCover = "/Assets/empty-album.png";

  // An album built through either constructor has no cover address; the placeholder is filled in
  // by From.
  FBAlbum() = default;
  FBAlbum(std::optional<std::string> id, std::optional<std::string> name) : Id(std::move(id)), Name(std::move(name)) {}
  static std::shared_ptr<FBAlbum> From(const FBItem& item);

  std::optional<std::string> Id;
  std::optional<std::string> Name;
  std::int32_t Count = 0;
  std::optional<std::string> CoverPhotoId;
  std::optional<Platform::Net::Uri> CoverPhotoUri;
};

class FBPhoto : public Platform::Runtime::Object {
 public:
  static std::shared_ptr<FBPhoto> From(const FBItem& item);

  std::optional<std::string> Id;
  std::optional<std::string> Description;
  std::optional<Platform::Net::Uri> ImageUri;
  // The same bitmap object as the item's, so a change to its pixels shows in both.
  std::shared_ptr<Platform::Imaging::WriteableBitmap> Image;
};

// Where the previous and next pages of a graph list are.
class Paging : public Platform::Runtime::Object {
 public:
  std::optional<std::string> Next;
  std::optional<std::string> Previous;
  std::optional<std::string> CursorBefore;
  std::optional<std::string> CursorAfter;
};

// The sharing tags of a page shared to Facebook.
class FbSharingObject : public Platform::Runtime::Object, public IResponse {
 public:
  std::optional<std::string> og_type;
  std::int32_t og_image_height = 0;
  std::int32_t og_image_width = 0;
  std::optional<std::string> og_url;
  std::optional<std::string> og_image;
  std::optional<std::string> fb_app_id;

  bool IsSucsses() const override { return true; }
  // As in FBItem, a present but empty text stands for no error.
  std::optional<std::string> ErrorRisson() const override { return std::string(); }
};

}  // namespace LumivaPro::Network
