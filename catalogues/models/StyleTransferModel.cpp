/*
 * Describes a style tile twice: to JSON by Id, Title and Url, and to bindings by Title and
 * IconUrl.
 */
#include "catalogues/models/StyleTransferModel.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Models::ExplorerDataModels {

const Platform::Json::Members<StyleTransferModel>& StyleTransferModel::JsonMembers() {
  using M = StyleTransferModel;
  static const auto members =
      Platform::Json::Members<M>(Platform::Json::Policy::MemberName)
          .Field("Id", &M::Id)
          .Property("Title", &M::Title, &M::Title)
          .Field("Url", &M::Url);
  return members;
}

}  // namespace Lumiva::Models::ExplorerDataModels

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::StyleTransferModel) {
  using M = Lumiva::Models::ExplorerDataModels::StyleTransferModel;
  type.Base<Platform::Runtime::Object>();
  type.Property("Title", &M::Title, &M::Title);
  // The getter prefers Url, so a value set here shows only while Url is empty.
  type.Property("IconUrl", &M::IconUrl, &M::IconUrl);
}
