#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Lumiva::Collection {

// Turns a list of objects into XML text and back. An element records its type, so the list reads
// back with the same types: texts, booleans, 8- to 64-bit integers, float, double, GUIDs and null.
class ListStorage {
 public:
  static ListStorage& Instance();

  // "" when the list holds an object of another type.
  static std::string SerializeListToXml(const std::vector<Platform::Runtime::Value>& list);
  // An empty list for text that does not read.
  static std::vector<Platform::Runtime::Value> DeserializeXmlToList(const std::string& listAsXml);

 private:
  ListStorage() = default;
};

}  // namespace Lumiva::Collection
