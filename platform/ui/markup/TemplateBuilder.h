#pragma once

#include <pugixml.hpp>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Platform::UI {

struct MarkupLoad;

// Builds control and data templates: checks their content once, when the file loads, and keeps it
// with the dictionaries in scope to be made into elements at each use. Part of XamlReader.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(MarkupLoad& load) : load_(load) {}

  void BuildTemplate(pugi::xml_node node, Runtime::Object& object, const Runtime::Type& type);

 private:
  void ValidateTree(pugi::xml_node node, int depth) const;

  MarkupLoad& load_;
};

}  // namespace Platform::UI
