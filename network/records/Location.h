/*
 * Declares a place and the two wrappers around it. The path to the place is response, then
 * resolved_location, and either pointer may be null, so test both before reading a field.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/replies/Response.h"
#include "platform/json/RawJson.h"

namespace LumivaPro::Network {

// A place an upload reply may carry.
class Location : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  // Elements stay raw JSON, so whoever reads them has to interpret their form.
  std::vector<Platform::Json::RawJson> coordinates;
  Text country;
  Text city;
  Text place;
  Text zip;
  Text state;
  Text street;
  Text country_code;

  static const Platform::Json::Members<Location>& JsonMembers();
};

class ResolvedLocation : public Platform::Runtime::Object {
 public:
  std::shared_ptr<Location> resolved_location;

  static const Platform::Json::Members<ResolvedLocation>& JsonMembers();
};

class LocationResponse : public Response {
 public:
  std::shared_ptr<ResolvedLocation> response;

  static const Platform::Json::Members<LocationResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
