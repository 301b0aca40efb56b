#include "strings/LocalizedStrings.h"

namespace LocalizeRes {

using Resources::AppResources;

std::shared_ptr<AppResources> LocalizedStrings::LocalizedResources() const {
  return AppResources::Instance();
}

std::optional<std::string> LocalizedStrings::GetLocalizedResourceByKey(
    std::optional<std::string_view> key) {
  if (!key || key->empty()) return std::string();
  if (*key == "Culture") return AppResources::Culture();
  if (const auto id = Resources::TextKeyFromName(*key)) return std::string(AppResources::Text(*id));
  return std::string(*key);
}

}  // namespace LocalizeRes
