/*
 * Maps three nested records to JSON: the reply holds a resolved location, which in turn holds the
 * place itself. Only the outermost one is a Response, so only its table takes in the base reply's
 * members.
 */
#include "network/records/Location.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<Location>& Location::JsonMembers() {
  // Declares no base entry, since Location derives directly from Object.
  static const auto members = Members<Location>(Policy::MemberName)
                                  .Field("coordinates", &Location::coordinates)
                                  .Field("country", &Location::country)
                                  .Field("city", &Location::city)
                                  .Field("place", &Location::place)
                                  .Field("zip", &Location::zip)
                                  .Field("state", &Location::state)
                                  .Field("street", &Location::street)
                                  .Field("country_code", &Location::country_code);
  return members;
}

const Members<ResolvedLocation>& ResolvedLocation::JsonMembers() {
  static const auto members =
      Members<ResolvedLocation>(Policy::MemberName).Field("resolved_location", &ResolvedLocation::resolved_location);
  return members;
}

const Members<LocationResponse>& LocationResponse::JsonMembers() {
  // The base entry keeps the common reply members readable beside "response"; without it only the
  // nested part would be mapped.
  static const auto members =
      Members<LocationResponse>(Policy::MemberName).Base<Response>().Field("response", &LocationResponse::response);
  return members;
}

}  // namespace LumivaPro::Network
