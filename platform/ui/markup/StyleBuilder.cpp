/*
 * Builds Style and Setter objects from markup and applies implicit styles to elements. BuildStyle
 * reads the attributes first, then puts the style on the load's stack while its setters are built;
 * BuildSetter takes the top of that stack to learn which type a plain property name belongs to. A
 * setter with a Target goes to BuildStateSetter instead, which can leave its value as text.
 * LookUpStyles searches the resource scopes that ResourceBuilder maintains in the same load.
 * Markup errors are reported through the document at the offset of the attribute or element
 * concerned.
 */
#include "platform/ui/markup/StyleBuilder.h"

#include <optional>
#include <string_view>

#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/ElementBuilder.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupExtensionParser.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Setter.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

using Runtime::Type;
using Runtime::Value;

void StyleBuilder::BuildStyle(pugi::xml_node node, Style& style, int depth) {
  const MarkupDocument& document = *load_.document;
  for (auto attribute : node.attributes()) {
    std::string_view name = attribute.name();
    std::ptrdiff_t offset = document.AttributeOffset(node, attribute);
    // Namespace declarations are no style properties, and the key or name is read by
    // ResourceBuilder::AddToDictionary when it files the style.
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "x:Key" || name == "x:Name") continue;
    if (name == "TargetType") {
      Type target = document.ResolveType(node, attribute.value());
      if (!target) document.Fail(offset, "The type '" + std::string(attribute.value()) + "' is unknown.");
      style.TargetType(target);
    } else if (name == "BasedOn") {
      // The value is resolved at once, so the base style must already be available at this point.
      Value base = elements_.Extensions().ValueOf(attribute.value(), offset, depth);
      if (!base.Is<std::shared_ptr<Style>>()) document.Fail(offset, "BasedOn must name a Style.");
      // Style::BasedOn throws without a place in the markup; the catch adds the attribute's
      // offset.
      try {
        style.BasedOn(base.As<std::shared_ptr<Style>>());
      } catch (const std::exception& error) {
        document.Fail(offset, error.what());
      }
    } else {
      document.Fail(offset, "The property '" + std::string(name) + "' is not a member of a Style.");
    }
  }
  // Pushed after the attribute loop, so TargetType is set before a setter needs it, wherever it
  // stands among the attributes. It is a raw pointer, hence the pop before returning.
  load_.styles.push_back(&style);
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view childName = child.name();
    if (childName == "Style.Setters") {
      // Two levels down, because the Style.Setters element counts as one; setters written directly
      // in the style are one level down.
      for (auto setter : child.children())
        if (setter.type() == pugi::node_element) AddSetter(setter, style, depth + 2);
      continue;
    }
    AddSetter(child, style, depth + 1);
  }
  load_.styles.pop_back();
}

void StyleBuilder::AddSetter(pugi::xml_node node, Style& style, int depth) {
  auto built = std::dynamic_pointer_cast<Setter>(elements_.BuildElement(node, nullptr, depth));
  if (!built) load_.document->Fail(node.offset_debug(), "A style holds setters only.");
  style.Setters().push_back(built);
}

void StyleBuilder::BuildSetter(pugi::xml_node node, Setter& setter, int depth) {
  const MarkupDocument& document = *load_.document;
  // Checked first, because a state setter needs neither a Property nor an enclosing style.
  if (auto target = node.attribute("Target")) {
    BuildStateSetter(node, setter, target.value(), depth);
    return;
  }
  // The innermost style is the one that owns this setter. Outside a style the target type stays
  // empty, and only a dotted property name can be resolved.
  Style* style = load_.styles.empty() ? nullptr : load_.styles.back();
  Type target = style ? style->TargetType() : Type();
  auto property = node.attribute("Property");
  if (!property) document.Fail(node.offset_debug(), "A setter needs a Property.");
  std::ptrdiff_t propertyOffset = document.AttributeOffset(node, property);
  std::string_view name = property.value();
  const DependencyProperty* dependency = nullptr;
  // A dotted name brings its own owner and ignores the style's target type: "Grid.Row" looks up
  // "Row" on the type "Grid".
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    Type owner = document.ResolveType(node, name.substr(0, dot));
    dependency = owner ? DependencyProperty::Find(owner, name.substr(dot + 1)) : nullptr;
  } else if (target) {
    dependency = DependencyProperty::Find(target, name);
  }
  // Reached with null for an unknown owner, an unknown property, or a plain name with no target
  // type.
  if (!dependency) document.Fail(propertyOffset, "The property '" + std::string(name) + "' is unknown for the style's target type.");
  setter.Property(dependency);
  if (auto value = node.attribute("Value")) {
    std::ptrdiff_t offset = document.AttributeOffset(node, value);
    Value converted = ConvertFor(dependency->PropertyType(), value.value(), node, offset, std::string(name), depth);
    setter.Value(std::move(converted));
  }
  // Runs after the Value attribute, so a Setter.Value element replaces the attribute's value; with
  // several inner elements the last one stays.
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "Setter.Value") continue;
    for (auto inner : child.children())
      if (inner.type() == pugi::node_element) setter.Value(elements_.BuildValue(inner, depth + 2));
  }
}

// A visual state's setter: its target element is looked up when the state applies, and a text
// value is converted then, to the type of the property it reaches.
void StyleBuilder::BuildStateSetter(pugi::xml_node node, Setter& setter, const char* target, int depth) {
  const MarkupDocument& document = *load_.document;
  setter.Target(target);
  for (auto attribute : node.attributes()) {
    std::string_view name = attribute.name();
    std::ptrdiff_t offset = document.AttributeOffset(node, attribute);
    if (name == "Target" || name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
    if (name != "Value") document.Fail(offset, "'" + std::string(name) + "' is not a member of a Setter with a Target.");
    std::string text = attribute.value();
    if (MarkupExtensionParser::IsExtension(text)) {
      Value value = elements_.Extensions().ValueOf(text, offset, depth);
      if (value.Is<std::shared_ptr<Binding>>()) document.Fail(offset, "A setter's value cannot be a binding.");
      setter.Value(std::move(value));
    } else {
      // A leading "{}" marks literal text that would otherwise look like an extension, and is cut
      // off: "{}{0}" is stored as "{0}". The setter is flagged as text, since the property's type
      // is not known yet.
      setter.ValueFromMarkupText(text.substr(0, 2) == "{}" ? text.substr(2) : text);
    }
  }
  // An element here also clears the text flag through Setter::Value, so the built object is taken
  // as it is and not converted later.
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "Setter.Value") continue;
    for (auto inner : child.children())
      if (inner.type() == pugi::node_element) setter.Value(elements_.BuildValue(inner, depth + 2));
  }
}

// A text as a value of the property's type, extensions resolved (a binding is not allowed).
Value StyleBuilder::ConvertFor(std::type_index valueType, const std::string& text, pugi::xml_node node,
                               std::ptrdiff_t offset, const std::string& name, int depth) {
  const MarkupDocument& document = *load_.document;
  if (MarkupExtensionParser::IsExtension(text)) {
    Value value = elements_.Extensions().ValueOf(text, offset, depth);
    if (value.Is<std::shared_ptr<Binding>>()) document.Fail(offset, "A setter's value cannot be a binding.");
    return value;
  }
  try {
    // An empty result means that no conversion from text exists for the type and falls through to
    // the last error; an exception means that this particular text was refused.
    if (auto converted = XamlValueConverters::FromText(text, valueType, document.TypesAt(node))) return *converted;
  } catch (const std::exception& error) {
    document.Fail(offset, "The value \"" + text + "\" is not valid for '" + name + "': " + error.what());
  }
  document.Fail(offset, "'" + name + "' cannot be set from text.");
}

void StyleBuilder::LookUpStyles(FrameworkElement& element, const Type& type, bool isControl) {
  // A style set on the element itself wins, so no implicit style is sought.
  if (!element.ReadLocalValue(FrameworkElement::StyleProperty())) {
    std::optional<Value> found;
    // From the innermost scope outwards, stopping at the first hit.
    for (auto scope = load_.resources.rbegin(); scope != load_.resources.rend() && !found; ++scope)
      found = (*scope)->TryLookupImplicit(type);
    // The application's resources are left out while they are being loaded themselves. Otherwise
    // they are fetched on first need and kept in the load for the elements that follow.
    if (!found && !ApplicationResources::IsLoadingCurrent()) {
      if (!load_.application) load_.application = ApplicationResources::Current();
      found = load_.application->TryLookupImplicit(type);
    }
    // A hit that is not a Style is ignored, yet it has already ended the search.
    if (found && found->Is<std::shared_ptr<Style>>()) element.Style(found->As<std::shared_ptr<Style>>());
  }
  // Runs after the implicit style has been set, and also for a control that has a style of its
  // own.
  if (isControl) element.EnsureStyles();
}

}  // namespace Platform::UI
