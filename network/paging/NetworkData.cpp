/*
 * Supplies the sign-in records' stock error text and their shared JSON table, which starts with no
 * field of its own.
 */
#include "network/paging/NetworkData.h"

#include <typeinfo>

namespace LumivaPro::Network {

NetworkData::Text NetworkData::ErrorRisson() const {
  // typeid on *this yields the runtime type, so a derived record reports its own name.
  return "Unknown Error at " + Platform::Runtime::DemangledName(typeid(*this));
}

const Platform::Json::Members<NetworkData>& NetworkData::JsonMembers() {
  static const auto members = Platform::Json::Members<NetworkData>(Platform::Json::Policy::MemberName);
  return members;
}

}  // namespace LumivaPro::Network
