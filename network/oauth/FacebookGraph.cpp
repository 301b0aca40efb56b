/*
 * Turns a graph item into a separate album or photo object by copying its fields, giving an album
 * without a cover a packaged picture.
 */
#include "network/oauth/FacebookGraph.h"

namespace LumivaPro::Network {

std::shared_ptr<FBAlbum> FBAlbum::From(const FBItem& item) {
  auto album = std::make_shared<FBAlbum>(item.Id, item.Name);
  album->Count = item.Count;
  album->CoverPhotoId = item.CoverPhotoId;
  album->CoverPhotoUri = item.CoverPhotoUri ? item.CoverPhotoUri : Platform::Net::Uri::TryCreate(EmptyAlbumCover);
  return album;
}

std::shared_ptr<FBPhoto> FBPhoto::From(const FBItem& item) {
  auto photo = std::make_shared<FBPhoto>();
  photo->Id = item.Id;
  photo->Description = item.Description;
  photo->ImageUri = item.ImageUri;
  // The bitmap is shared with the item, not duplicated.
  photo->Image = item.Image;
  return photo;
}

}  // namespace LumivaPro::Network
