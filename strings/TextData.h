#pragma once

// The generated data behind the text table; only the strings library reads it.

#include "strings/TextKey.h"
#include "strings/TextTable.h"

#include <cstddef>

namespace LocalizeRes::Resources::TextData {

inline constexpr std::size_t kTableCount = 0
#define LOCALIZERES_TEXT_TABLE(field, tag) +1
#include "strings/generated/TextTables.inc"
#undef LOCALIZERES_TEXT_TABLE
    ;

// Culture tags in registration order, as declared ("zh-Hans"; empty for the default table).
inline constexpr const char* kTableTags[kTableCount] = {
#define LOCALIZERES_TEXT_TABLE(field, tag) tag,
#include "strings/generated/TextTables.inc"
#undef LOCALIZERES_TEXT_TABLE
};

extern const char* const kKeyNames[kTextKeyCount];  // sorted, so names can be searched
extern const char* const kDefaults[kTextKeyCount];  // the English catalogue
extern const TextTable kTables[kTableCount];        // in registration order

}  // namespace LocalizeRes::Resources::TextData
