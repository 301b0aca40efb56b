/*
 * Maps an experiment's name and variant to JSON.
 */
#include "network/records/ExperementItem.h"

namespace LumivaPro::Network {

const Platform::Json::Members<ExperementItem>& ExperementItem::JsonMembers() {
  // Both fields are optional texts, so a missing value stays distinct from an empty one.
  static const auto members = Platform::Json::Members<ExperementItem>(Platform::Json::Policy::MemberName)
                                  .Field("name", &ExperementItem::name)
                                  .Field("variant", &ExperementItem::variant);
  return members;
}

}  // namespace LumivaPro::Network
