#pragma once

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace Platform::UI {

class MarkupDocument;
class ResourceDictionary;

// A template's content as its file declares it, made into elements at each use: the element
// inside the template and the dictionaries in scope where it was declared.
struct TemplateContent {
  std::shared_ptr<const MarkupDocument> document;
  pugi::xml_node node;
  std::vector<std::shared_ptr<ResourceDictionary>> resources;
};

}  // namespace Platform::UI
