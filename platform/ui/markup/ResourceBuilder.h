#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace Platform::UI {

class ElementBuilder;
class FrameworkElement;
class ResourceDictionary;
struct MarkupLoad;

// Fills resource dictionaries: keyed and implicit entries, merged dictionaries written in place or
// read from other files of the package, and an element's Resources. Part of XamlReader.
class ResourceBuilder {
 public:
  ResourceBuilder(MarkupLoad& load, ElementBuilder& elements) : load_(load), elements_(elements) {}

  // The dictionary at a package address, its root `depth` levels deep.
  std::shared_ptr<ResourceDictionary> ReadMerged(const std::string& address, std::ptrdiff_t offset, int depth);
  // <X.Resources> of `element`, at `depth`.
  void FillResources(pugi::xml_node node, FrameworkElement& element, int depth);
  // One child element of a dictionary: an entry, or its merged dictionaries.
  void AddToDictionary(pugi::xml_node child, ResourceDictionary& dictionary, int depth);

 private:
  MarkupLoad& load_;
  ElementBuilder& elements_;
};

}  // namespace Platform::UI
