/*
 * Prepares templates for later use: the content is checked and captured as markup, not built into
 * elements here. BuildTemplate reads the attributes, finds the single root element, runs
 * ValidateTree over it and hands a TemplateContent to the template. That record carries what a
 * later build needs from this load: the document, the node and the resource scopes.
 */
#include "platform/ui/markup/TemplateBuilder.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/markup/ControlTemplate.h"
#include "platform/ui/markup/FrameworkTemplate.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/TemplateContent.h"

namespace Platform::UI {

using Runtime::Type;

void TemplateBuilder::BuildTemplate(pugi::xml_node node, Runtime::Object& object, const Type& type) {
  const MarkupDocument& document = *load_.document;
  // The reference cast throws std::bad_cast if the object is not a template.
  auto& frameworkTemplate = dynamic_cast<FrameworkTemplate&>(object);
  for (auto attribute : node.attributes()) {
    std::string_view name = attribute.name();
    std::ptrdiff_t offset = document.AttributeOffset(node, attribute);
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "x:Key" || name == "x:Name") continue;
    if (name == "TargetType" || name == "DataType") {
      Type target = document.ResolveType(node, attribute.value());
      if (!target) document.Fail(offset, "The type '" + std::string(attribute.value()) + "' is unknown.");
      // The type name must resolve for any template, but a ControlTemplate alone stores it.
      if (auto control = dynamic_cast<ControlTemplate*>(&object)) control->TargetType(target);
      continue;
    }
    document.Fail(offset, "The property '" + std::string(name) + "' is not a member of " + type.FullName() + ".");
  }
  pugi::xml_node content;
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (content) document.Fail(child.offset_debug(), "A template holds one root element.");
    content = child;
  }
  // A template without an element is accepted, and its content stays unset.
  if (!content) return;
  // Check the content once now, so that a bad template fails the file's load, not a later use.
  ValidateTree(content, 1);
  auto captured = std::make_shared<TemplateContent>();
  // The node is only a handle into the document's tree, so the document must be kept alive with
  // it.
  captured->document = load_.document;
  captured->node = content;
  // A copy of the scope list, because the load pops its scopes as building goes on, while the
  // template still needs those around its markup.
  captured->resources = load_.resources;
  if (load_.hasCodeBehind) captured->codeBehind = load_.root;
  frameworkTemplate.SetContent(std::move(captured));
}

void TemplateBuilder::ValidateTree(pugi::xml_node node, int depth) const {
  const MarkupDocument& document = *load_.document;
  // The content's root counts as level 1, whatever the template's own depth in the file. The limit
  // also bounds this recursion.
  if (depth > MarkupDocument::MaxDepth) document.Fail(node.offset_debug(), "The markup is nested deeper than 256 levels.");
  std::string_view name = node.name();
  // A dotted name is a property element, not a type, so it is not resolved, but its children are
  // still checked below. Names with the language prefix are exempt from the type lookup too.
  if (name.find('.') == std::string_view::npos) {
    auto colon = name.find(':');
    bool language = colon != std::string_view::npos && document.IsLanguagePrefix(node, name.substr(0, colon));
    if (!language && !document.ResolveType(node, name))
      document.Fail(node.offset_debug(), "The element '" + std::string(name) + "' is not a known type.");
  }
  for (auto child : node.children())
    if (child.type() == pugi::node_element) ValidateTree(child, depth + 1);
}

}  // namespace Platform::UI
