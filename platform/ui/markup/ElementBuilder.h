#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"
#include "platform/ui/markup/MarkupExtensionEvaluator.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/ResourceBuilder.h"
#include "platform/ui/markup/StyleBuilder.h"
#include "platform/ui/markup/TemplateBuilder.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

class DependencyProperty;
class FrameworkElement;
class NameScope;
class ResourceDictionary;
struct TemplateContent;

// Builds the objects of one load from its elements: creates each registered type, sets its
// attributes and property elements, adds its content, fills resource dictionaries, connects
// events to the code-behind and activates the bindings once the tree is whole. Resources, styles
// and templates it hands to their builders. Part of XamlReader.
class ElementBuilder {
 public:
  enum class CodeBehind { None, Present };

  ElementBuilder(std::shared_ptr<const MarkupDocument> document, std::shared_ptr<NameScope> names,
                 CodeBehind codeBehind);
  ElementBuilder(const ElementBuilder&) = delete;
  ElementBuilder& operator=(const ElementBuilder&) = delete;

  // The file's root element; `self` is the code-behind object when there is one. `depth` is where
  // the root sits: 0, or below the dictionary that merges the file.
  std::shared_ptr<Runtime::Object> LoadRoot(Runtime::Object* self, int depth);
  std::shared_ptr<FrameworkElement> Instantiate(const TemplateContent& content,
                                                const std::shared_ptr<FrameworkElement>& templatedParent);

  // For the style and template builders.
  std::shared_ptr<Runtime::Object> BuildElement(pugi::xml_node node, Runtime::Object* self, int depth);
  // An element as the value it stands for (a primitive unboxed).
  Runtime::Value BuildValue(pugi::xml_node node, int depth);
  MarkupExtensionEvaluator& Extensions() { return extensions_; }

 private:
  // What one member name means on one type.
  struct MemberTarget {
    const DependencyProperty* property = nullptr;
    const Runtime::PropertyInfo* info = nullptr;
    const XamlMembers::Adder* collection = nullptr;
    const XamlMembers::EventEntry* event = nullptr;
    std::type_index valueType = typeid(void);
    bool found = false;
  };
  static MemberTarget ResolveMember(const Runtime::Type& type, std::string_view name);

  std::shared_ptr<Runtime::Object> Create(pugi::xml_node node, const Runtime::Type& type);
  // `depth` is the element's, where extensions in a text start to nest.
  void SetMember(Runtime::Object& target, const Runtime::Type& type, const std::string& name, const MemberTarget& member,
                 Runtime::Value value, bool isText, pugi::xml_node node, std::ptrdiff_t offset, int depth);
  void SetNamed(Runtime::Object& target, const Runtime::Type& type, const std::string& name, Runtime::Value value,
                bool isText, pugi::xml_node node, std::ptrdiff_t offset, int depth);
  void SetAttribute(pugi::xml_node node, Runtime::Object& target, const Runtime::Type& type, std::string_view name,
                    const char* text, std::ptrdiff_t offset, int depth);
  void ConnectEvent(Runtime::Object& source, std::string_view event, const XamlMembers::EventEntry& entry,
                    const char* handler, std::ptrdiff_t offset);
  void SetPropertyElement(pugi::xml_node node, Runtime::Object& target, const Runtime::Type& type,
                          const std::string& name, int depth);
  void AddToAttachedCollection(pugi::xml_node node, Runtime::Object& target, const XamlMembers::Adder& adder, int depth);

  void Finish(const std::shared_ptr<Runtime::Object>& root);

  MarkupLoad load_;
  MarkupExtensionEvaluator extensions_;
  ResourceBuilder resources_;
  StyleBuilder styles_;
  TemplateBuilder templates_;
};

}  // namespace Platform::UI
