#pragma once

#include <cstdint>
#include <string_view>

namespace LumivaPro::Analytics::Common {

// The album values of usage events; the member's name is what is sent.
enum class MenuName : std::int32_t {
  profile = 0,
  collections = 1,
  url = 2,
  gallery = 3,
  search = 4,
  next = 5,
  back = 6,
  upload = 7,
};

std::string_view ToString(MenuName value) noexcept;

}  // namespace LumivaPro::Analytics::Common
