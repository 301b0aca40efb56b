/*
 * Maps the photo's JSON keys to its fields and registers its runtime type under PhotosContentBase.
 */
#include "network/records/DepositPhotoContent.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

const Platform::Json::Members<DepositPhotoContent>& DepositPhotoContent::JsonMembers() {
  using D = DepositPhotoContent;
  // PhotoUrl has no entry because it is computed from the three fields below, and its setter
  // discards whatever it is given.
  static const auto members = Platform::Json::Members<D>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("type", &D::Type)
                                  .Field("url", &D::Url)
                                  .Field("data_url", &D::DataUrl);
  return members;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::DepositPhotoContent) { type.Base<LumivaPro::Network::PhotosContentBase>(); }
