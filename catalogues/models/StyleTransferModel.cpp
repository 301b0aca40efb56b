#include "catalogues/models/StyleTransferModel.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Models::ExplorerDataModels {

const Platform::Json::Members<StyleTransferModel>& StyleTransferModel::JsonMembers() {
  using M = StyleTransferModel;
  static const auto members =
      Platform::Json::Members<M>(Platform::Json::Policy::MemberName)
          .Field("Id", &M::Id)
          .Property("Title", static_cast<std::string (M::*)() const>(&M::Title),
                    static_cast<void (M::*)(std::string)>(&M::Title))
          .Field("Url", &M::Url);
  return members;
}

}  // namespace Lumiva::Models::ExplorerDataModels

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::StyleTransferModel) {
  using M = Lumiva::Models::ExplorerDataModels::StyleTransferModel;
  type.Base<Platform::Runtime::Object>();
  type.Property("Title", static_cast<std::string (M::*)() const>(&M::Title),
                static_cast<void (M::*)(std::string)>(&M::Title));
  type.Property("IconUrl", static_cast<std::string (M::*)() const>(&M::IconUrl),
                static_cast<void (M::*)(std::string)>(&M::IconUrl));
}
