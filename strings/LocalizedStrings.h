#pragma once

#include "platform/runtime/Object.h"
#include "strings/AppResources.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace LocalizeRes {

// What markup binds to, and the lookup of a text by its key name for code that holds keys.
class LocalizedStrings : public Platform::Runtime::Object {
 public:
  LocalizedStrings() = default;

  // The one text table of the process; the first read builds it.
  std::shared_ptr<Resources::AppResources> LocalizedResources() const;

  // The text of the accessor named exactly `key`, or for "Culture" the culture name (null when
  // null was written). Null or empty gives the empty text; any other name, "Instance" included,
  // comes back unchanged, so a title that is no key shows as written.
  static std::optional<std::string> GetLocalizedResourceByKey(std::optional<std::string_view> key);
};

}  // namespace LocalizeRes
