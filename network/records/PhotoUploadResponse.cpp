/*
 * Maps the reply of an upload to JSON, on top of the members common to all replies. Location and
 * User are nested records held by pointer, while tags and sources are kept as raw JSON.
 */
#include "network/records/PhotoUploadResponse.h"

namespace LumivaPro::Network {

const Platform::Json::Members<PhotoUploadResponse>& PhotoUploadResponse::JsonMembers() {
  using P = PhotoUploadResponse;
  // Keys and members differ in spelling, so renaming a member leaves the JSON unchanged as long as
  // its key string stays; "id", for instance, fills photoID.
  static const auto members = Platform::Json::Members<P>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("id", &P::photoID)
                                  .Field("url", &P::Url)
                                  .Field("tags", &P::Tags)
                                  .Field("isPublic", &P::IsPublic)
                                  .Field("mature", &P::Mature)
                                  .Field("type", &P::Type)
                                  .Field("width", &P::Width)
                                  .Field("height", &P::Height)
                                  .Field("has_watermark", &P::HasWatermark)
                                  .Field("title", &P::Title)
                                  .Field("sources", &P::Sources)
                                  .Field("location", &P::Location)
                                  .Field("user", &P::User);
  return members;
}

}  // namespace LumivaPro::Network
