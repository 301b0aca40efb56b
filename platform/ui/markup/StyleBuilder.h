#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <typeindex>

#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

class ElementBuilder;
class FrameworkElement;
class Setter;
class Style;
struct MarkupLoad;

// Builds styles and their setters (a style's setters name a property of its target type; a
// visual state's setters name a target element), and gives each element built its implicit and
// default styles. Part of XamlReader.
class StyleBuilder {
 public:
  StyleBuilder(MarkupLoad& load, ElementBuilder& elements) : load_(load), elements_(elements) {}

  // `depth` is the style's or setter's element depth.
  void BuildStyle(pugi::xml_node node, Style& style, int depth);
  void BuildSetter(pugi::xml_node node, Setter& setter, int depth);
  // The implicit style from the file's scopes, then the application's; the default style (for
  // controls) from the theme.
  void LookUpStyles(FrameworkElement& element, const Runtime::Type& type, bool isControl);

 private:
  void AddSetter(pugi::xml_node node, Style& style, int depth);
  void BuildStateSetter(pugi::xml_node node, Setter& setter, const char* target, int depth);
  Runtime::Value ConvertFor(std::type_index valueType, const std::string& text, pugi::xml_node node,
                            std::ptrdiff_t offset, const std::string& name, int depth);

  MarkupLoad& load_;
  ElementBuilder& elements_;
};

}  // namespace Platform::UI
