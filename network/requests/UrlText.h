#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "network/requests/RequestPropertyMap.h"
#include "platform/net/Uri.h"

namespace LumivaPro::Network {

// The pieces the URL builders put into addresses.
class UrlText final {
 public:
  // One path segment: every byte but the unreserved characters percent-encoded, and a segment of
  // only dots ("." or "..") written as %2E, so that outside input cannot add segments or climb
  // out of the path it was put in.
  static std::string Segment(std::string_view text);
  // One query value (a token, say): every byte but the unreserved characters percent-encoded.
  static std::string QueryValue(std::string_view text);
  // "key=value&…" in the map's order, form-encoded; a missing map fails with an argument error.
  static std::string Query(const std::shared_ptr<RequestPropertyMap>& properties);
  static std::string Query(const RequestPropertyMap& properties);
  // The map, or an argument error naming RequestProperties when the controller has none.
  static const RequestPropertyMap& Required(const std::shared_ptr<RequestPropertyMap>& properties);
  // A next-page link with the backend's page size: "limit=30" joins its query ("?" starts one
  // when it has none) unless the link's text already holds "limit" anywhere.
  static Platform::Net::Uri WithPageLimit(const Platform::Net::Uri& link);
  // The parts one after another.
  static std::string Join(std::initializer_list<std::string_view> parts);
};

}  // namespace LumivaPro::Network
