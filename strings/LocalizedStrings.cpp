/*
 * Finds a text by its key name and offers the text table to markup bindings. A binding reads the
 * LocalizedResources property first; a name on the table then goes through the member resolver to
 * GetLocalizedResourceByKey.
 */
#include "strings/LocalizedStrings.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LocalizeRes {

using Resources::AppResources;

std::shared_ptr<AppResources> LocalizedStrings::LocalizedResources() const {
  return AppResources::Instance();
}

std::optional<std::string> LocalizedStrings::GetLocalizedResourceByKey(
    std::optional<std::string_view> key) {
  if (!key || key->empty()) return std::string();
  // Tested before the key search, so this name means the culture even if the catalogue had such a
  // key. It is the one branch that can return null.
  if (*key == "Culture") return AppResources::Culture();
  if (const auto id = Resources::TextKeyFromName(*key)) return std::string(AppResources::Text(*id));
  return std::string(*key);
}

}  // namespace LocalizeRes

// What markup knows of the text table: the binding source with its one member, and the table
// itself as that member's type, whose texts a binding path reaches by key name.
PLATFORM_TYPE(LocalizeRes::LocalizedStrings) {
  using LocalizeRes::LocalizedStrings;
  type.Base<Platform::Runtime::Object>();
  type.ComputedProperty<std::shared_ptr<LocalizeRes::Resources::AppResources>>(
      "LocalizedResources", [](const Platform::Runtime::Object& target) {
        // The getter receives the base type, so a target of another class is possible and is
        // reported by its type name.
        auto* strings = dynamic_cast<const LocalizedStrings*>(&target);
        if (!strings)
          throw Platform::Runtime::InvalidCastException("Unable to cast object of type '" +
                                                        Platform::Runtime::Type::NameOf(typeid(target)) +
                                                        "' to type 'LocalizeRes.LocalizedStrings'.");
        return strings->LocalizedResources();
      });
}

PLATFORM_TYPE(LocalizeRes::Resources::AppResources) {
  type.Base<Platform::Runtime::Object>();
  // The target is ignored because the lookup is static and the table is one per process.
  type.MemberResolver([](const Platform::Runtime::Object&, std::string_view name) -> std::optional<Platform::Runtime::Value> {
    auto text = LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(name);
    if (!text) return Platform::Runtime::Value();
    return Platform::Runtime::Value(*text);
  });
}
