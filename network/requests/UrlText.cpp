/*
 * Makes the text pieces of addresses: it escapes single values, turns a parameter map into a
 * query, and adds a page size to a link. The functions keep no state; the shared-pointer form of
 * Query checks the map through Required and then hands it to the other form.
 */
#include "network/requests/UrlText.h"

#include "platform/net/Uri.h"
#include "platform/runtime/Exceptions.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Network {

std::string UrlText::Segment(std::string_view text) {
  // Dots are unreserved, so plain escaping would leave ".." as it is. Here it becomes %2E%2E,
  // while "a.b" takes the normal way.
  if (!text.empty() && text.find_first_not_of('.') == std::string_view::npos) {
    std::string dots;
    for (std::size_t i = 0; i < text.size(); ++i) dots += "%2E";
    return dots;
  }
  return Platform::Net::Uri::EscapeDataString(text);
}

std::string UrlText::QueryValue(std::string_view text) { return Platform::Net::Uri::EscapeDataString(text); }

const RequestPropertyMap& UrlText::Required(const std::shared_ptr<RequestPropertyMap>& properties) {
  if (!properties) throw Platform::Runtime::ArgumentNullException("RequestProperties");
  return *properties;
}

std::string UrlText::Query(const std::shared_ptr<RequestPropertyMap>& properties) {
  return Query(Required(properties));
}

std::string UrlText::Query(const RequestPropertyMap& properties) {
  return Lumiva::Extensions::Ext::EncodeAsString(properties);
}

Platform::Net::Uri UrlText::WithPageLimit(const Platform::Net::Uri& link) {
  std::string text = link.ToString();
  if (text.find("limit") != std::string::npos) return link;
  std::string fragment = link.Fragment();
  // The fragment is cut off so that the parameter lands before "#", then put back at the end.
  text.resize(text.size() - fragment.size());
  std::string query = link.Query();
  // A query "?a=1" gets "&limit=30"; a bare "?" or a trailing "&" needs no joint.
  const char* joint = query.empty() ? "?" : (query == "?" || query.ends_with('&')) ? "" : "&";
  return Platform::Net::Uri(Join({text, joint, "limit=30", fragment}));
}

std::string UrlText::Join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (auto part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (auto part : parts) text += part;
  return text;
}

}  // namespace LumivaPro::Network
