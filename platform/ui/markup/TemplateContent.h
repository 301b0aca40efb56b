#pragma once

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform::UI {

class MarkupDocument;
class ResourceDictionary;

// A template's content as its file declares it, made into elements at each use: the element
// inside the template and the dictionaries in scope where it was declared.
struct TemplateContent {
  std::shared_ptr<const MarkupDocument> document;
  pugi::xml_node node;
  std::vector<std::shared_ptr<ResourceDictionary>> resources;
  // The code-behind object of the file that declared the template, when it has one: the
  // handlers named in the template's content are its methods.
  std::weak_ptr<Runtime::Object> codeBehind;
};

}  // namespace Platform::UI
