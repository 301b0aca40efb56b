/*
 * Checks length, then every byte; those above 0x7E fail whether char is signed (negative) or
 * unsigned.
 */
#include "network/oauth/TokenText.h"

#include <algorithm>

namespace LumivaPro::Network {

bool TokenText::IsStorable(std::string_view token) noexcept {
  return !token.empty() && token.size() <= MaxBytes &&
         std::all_of(token.begin(), token.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace LumivaPro::Network
