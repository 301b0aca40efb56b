/*
 * Derives two facts from a sticker's address, whether it is an SVG and where its icon is, and
 * lists the JSON keys of the sticker and collection records. IsSvg looks at the address that
 * ResourceUrl picks by license, while IconUrl works from Url alone, so for a premium sticker they
 * can look at different addresses. Each key table is built on the first call and shared by later
 * ones.
 */
#include "network/records/StickerItemModel.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

bool StickerItemModel::IsSvg() const {
  auto url = ResourceUrl();
  // The unset case must be tested first: a premium sticker without DataUrl gives no address and
  // counts as not SVG.
  return url && url->find(".svg") != std::string::npos;
}

std::string StickerItemModel::IconUrl() const {
  std::string url = Url.value_or("");
  // The 3 is the length of "a=b": "p?a=b" has 5 characters, so the first 2 are kept and the result
  // is "p?r240x240".
  if (url.ends_with("a=b")) return url.substr(0, url.size() - 3) + "r240x240";
  return url + "?r240x240";
}

const Members<StickerItemModel>& StickerItemModel::JsonMembers() {
  using S = StickerItemModel;
  static const auto members = Members<S>(Policy::MemberName)
                                  .Base<Response>()
                                  .Field("width", &S::Width)
                                  .Field("height", &S::Height)
                                  .Field("id", &S::ItemId)
                                  .Field("license", &S::License)
                                  .Field("title", &S::Title)
                                  .Field("type", &S::Type)
                                  .Field("url", &S::Url)
                                  .Field("public", &S::IsPublic)
                                  .Field("tags", &S::Tags)
                                  .Field("segments", &S::Segments)
                                  .Field("data_url", &S::DataUrl)
                                  .Field("package_id", &S::PackageId)
                                  .Field("package_uid", &S::PackageUid)
                                  .Field("featured", &S::Featured);
  return members;
}

const Members<StickerCollectionModel>& StickerCollectionModel::JsonMembers() {
  using S = StickerCollectionModel;
  static const auto members = Members<S>(Policy::MemberName)
                                  .Base<Response>()
                                  .Field("id", &S::CollectionId)
                                  .Field("title", &S::Title)
                                  .Field("type", &S::Type)
                                  .Field("items_count", &S::ItemsCount);
  return members;
}

}  // namespace LumivaPro::Network
