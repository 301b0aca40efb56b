/*
 * Declares the root record of the effect catalogue, which leads through categories and items down
 * to textures.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "network/records/EffectSettingsCategory.h"

namespace LumivaPro::Network {

// The effect catalogue of the server settings.
class EffectSettingsData : public Platform::Runtime::Object {
 public:
  using CategoryList =
      std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsCategory>>>;

  std::int32_t version = 0;
  // Null until it is filled, which differs from an empty list, so check the pointer before
  // iterating.
  CategoryList data;

  static const Platform::Json::Members<EffectSettingsData>& JsonMembers();
};

}  // namespace LumivaPro::Network
