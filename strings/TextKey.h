#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace LocalizeRes::Resources {

// One value per key of the English catalogue, in ordinal order of the key names. A key that is a
// C++ keyword gets a trailing underscore here (TextKey::template_) but keeps its own name.
enum class TextKey : std::uint16_t {
#define LOCALIZERES_TEXT_KEY(id, name) id,
#include "strings/generated/TextKeys.inc"
#undef LOCALIZERES_TEXT_KEY
};

inline constexpr std::size_t kTextKeyCount = 0
#define LOCALIZERES_TEXT_KEY(id, name) +1
#include "strings/generated/TextKeys.inc"
#undef LOCALIZERES_TEXT_KEY
    ;

// The key's own name: "template" for TextKey::template_.
std::string_view NameOf(TextKey key) noexcept;

// The key named exactly `name` (ordinal, case-sensitive), if the catalogue has one.
std::optional<TextKey> TextKeyFromName(std::string_view name) noexcept;

}  // namespace LocalizeRes::Resources
