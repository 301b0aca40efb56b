/*
 * Registers the two cache mode types and a converter from text, so that markup can set a cache
 * mode by name.
 */
#include "platform/ui/media/CacheMode.h"

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace {
// Markup names the mode by its type: CacheMode="BitmapCache".
const bool g_cacheModeText = [] {
  Platform::UI::XamlValueConverters::Register(typeid(std::shared_ptr<Platform::UI::CacheMode>), [](std::string_view text, const auto&) {
    // The comparison minds case: "bitmapcache" and an empty text both throw.
    if (Platform::Runtime::Ascii::Trim(text) != "BitmapCache") throw Platform::Runtime::FormatException("Not a cache mode.");
    // Cast to the base so that the value is built from the pointer type the converter is
    // registered under.
    return Platform::Runtime::Value(std::static_pointer_cast<Platform::UI::CacheMode>(std::make_shared<Platform::UI::BitmapCache>()));
  });
  return true;
}();
}  // namespace

PLATFORM_TYPE(Platform::UI::CacheMode) { type.Base<Platform::UI::DependencyObject>(); }
PLATFORM_TYPE(Platform::UI::BitmapCache) { type.Base<Platform::UI::CacheMode>(); }
