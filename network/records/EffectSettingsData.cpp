/*
 * Maps the catalogue's version and its category list to their JSON keys.
 */
#include "network/records/EffectSettingsData.h"

namespace LumivaPro::Network {

const Platform::Json::Members<EffectSettingsData>& EffectSettingsData::JsonMembers() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto members = Platform::Json::Members<EffectSettingsData>(Platform::Json::Policy::MemberName)
                                  .Field("version", &EffectSettingsData::version)
                                  .Field("data", &EffectSettingsData::data);
  return members;
}

}  // namespace LumivaPro::Network
