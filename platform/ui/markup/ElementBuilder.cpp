/*
 * Turns a parsed markup tree into live objects by recursive descent. LoadRoot and Instantiate set
 * up the shared load state, call BuildElement for the top node and end with Finish. BuildElement
 * creates an object, applies its attributes, then its children, and calls itself for nested
 * elements; values reach their members through ResolveMember and SetMember. Bindings met on the
 * way are queued in load_.pending and start only in Finish, when the tree is whole. The stack
 * load_.resources grows and shrinks with the nesting, so document order decides which dictionaries
 * are on it.
 */
#include "platform/ui/markup/ElementBuilder.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Ascii.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/BindingExpression.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/FrameworkTemplate.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupExtensionParser.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Setter.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/markup/TemplateContent.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Type;
using Runtime::Value;

namespace {

// Lets the member cache be searched with a string_view without making a std::string. This works
// only together with the transparent std::equal_to<> in the map type.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

// A primitive built from an element, until it is stored where it belongs.
struct BoxedPrimitive : Runtime::Object {
  explicit BoxedPrimitive(Runtime::Value value) : value(std::move(value)) {}
  Runtime::Value value;
};

// A null object, as built from x:Null, fails the cast and becomes a Value that holds a null object
// pointer.
Runtime::Value Unboxed(std::shared_ptr<Runtime::Object> object) {
  if (auto boxed = std::dynamic_pointer_cast<BoxedPrimitive>(object)) return boxed->value;
  return Runtime::Value(std::move(object));
}

// What the loader needs to know of a type, worked out once per process.
struct TypeTraits {
  bool isTemplate = false;
  bool isStyle = false;
  bool isSetter = false;
  bool isDictionary = false;
  bool isElement = false;
  bool isControl = false;
  std::string contentProperty;
};

// The lock is not held while the traits are worked out, so two threads may compute the same type.
// The emplace then keeps the first entry and both get that one. The returned reference stays good
// because entries are not erased and an unordered_map does not move its elements when it grows.
const TypeTraits& TraitsOf(const Type& type) {
  static std::mutex mutex;
  // Allocated and not freed, so the cache is still usable while other static objects are being
  // destroyed.
  static auto* cache = new std::unordered_map<Type, TypeTraits>();
  {
    std::lock_guard lock(mutex);
    if (auto found = cache->find(type); found != cache->end()) return found->second;
  }
  TypeTraits traits;
  traits.isTemplate = Type::Of<FrameworkTemplate>().IsAssignableFrom(type);
  traits.isStyle = Type::Of<Style>().IsAssignableFrom(type);
  traits.isSetter = Type::Of<Setter>().IsAssignableFrom(type);
  traits.isDictionary = Type::Of<ResourceDictionary>().IsAssignableFrom(type);
  traits.isElement = Type::Of<FrameworkElement>().IsAssignableFrom(type);
  traits.isControl = Type::Of<Control>().IsAssignableFrom(type);
  if (auto* attribute = type.GetCustomAttribute<ContentPropertyAttribute>()) traits.contentProperty = attribute->Name();
  std::lock_guard lock(mutex);
  return cache->emplace(type, std::move(traits)).first->second;
}

std::string ContentPropertyOf(const Type& type) { return TraitsOf(type).contentProperty; }

}  // namespace

// The helpers are constructed before the body fills in the document, names and code-behind flag,
// so their constructors must not read those fields. load_ has to stay declared ahead of them in
// the class, because members are initialised in declaration order.
ElementBuilder::ElementBuilder(std::shared_ptr<const MarkupDocument> document, std::shared_ptr<NameScope> names,
                               CodeBehind codeBehind)
    : extensions_(load_), resources_(load_, *this), styles_(load_, *this), templates_(load_) {
  load_.document = std::move(document);
  load_.names = std::move(names);
  load_.hasCodeBehind = codeBehind == CodeBehind::Present;
}

// With a code-behind object the root element fills `self` instead of creating an object. A depth
// above 0 makes a merged file count against the nesting limit from where it was included.
std::shared_ptr<Object> ElementBuilder::LoadRoot(Object* self, int depth) {
  pugi::xml_node root = load_.document->Root();
  // pugixml gives an element's offset at its name, so one less is the opening bracket.
  auto [line, column] = load_.document->Position(root.offset_debug() - 1);
  load_.names->RootPosition({line, column});
  auto result = BuildElement(root, self, depth);
  Finish(result);
  return result;
}

// Runs a template's stored node as a load of its own. It starts with the resource dictionaries
// kept in the content, so lookups begin from those and not from an empty stack.
std::shared_ptr<FrameworkElement> ElementBuilder::Instantiate(const TemplateContent& content,
                                                              const std::shared_ptr<FrameworkElement>& templatedParent) {
  load_.templatedParent = templatedParent;
  load_.inTemplate = true;
  load_.resources = content.resources;
  // The content holds its code-behind weakly. If that object is gone, load_.root is left as it
  // was, and when it is empty BuildElement makes the first object of the template the root.
  if (auto owner = content.codeBehind.lock()) {
    load_.root = owner;
    load_.hasCodeBehind = true;
  }
  auto built = BuildElement(content.node, nullptr, 0);
  auto root = std::dynamic_pointer_cast<FrameworkElement>(built);
  // The cast gives null both for a non-element and for x:Null, so both are reported here.
  if (!root) load_.document->Fail(content.node.offset_debug(), "A template's content must be an element.");
  Finish(root);
  return root;
}

// ---- members

ElementBuilder::MemberTarget ElementBuilder::ResolveMember(const Type& type, std::string_view name) {
  using Members = std::unordered_map<std::string, MemberTarget, NameHash, std::equal_to<>>;
  // One mutex guards the nested map. It is released during the lookup below, and a second thread
  // that resolves the same name finds its emplace ignored in favour of the first.
  static std::mutex mutex;
  static auto* cache = new std::unordered_map<Type, Members>();
  {
    std::lock_guard lock(mutex);
    if (auto members = cache->find(type); members != cache->end())
      if (auto found = members->second.find(name); found != members->second.end()) return found->second;
  }
  MemberTarget target;
  // The order settles what a name means when several kinds match: a registered collection comes
  // first, then a dependency property, then a reflected property, then an event. A collection or
  // event leaves valueType as void.
  target.collection = XamlMembers::FindCollection(type, name);
  if (!target.collection) {
    target.property = DependencyProperty::Find(type, name);
    if (target.property) {
      target.valueType = target.property->PropertyType();
    } else if ((target.info = type.GetProperty(name))) {
      target.valueType = target.info->ValueType();
    } else {
      target.event = XamlMembers::FindEvent(type, name);
    }
  }
  // Failures are cached as well, so a member has to be registered before its name is first looked
  // up on the type.
  target.found = target.collection || target.property || target.info || target.event;
  std::lock_guard lock(mutex);
  (*cache)[type].emplace(std::string(name), target);
  return target;
}

// Sets one member of `target` from a value or a text.
void ElementBuilder::SetMember(Object& target, const Type& type, const std::string& name, const MemberTarget& member,
                               Value value, ValueForm form, pugi::xml_node node, std::ptrdiff_t offset, int depth) {
  const MarkupDocument& document = *load_.document;
  // Text that is a markup extension is evaluated first and from then on treated as a built value,
  // so it skips the text conversion below.
  if (form == ValueForm::Text) {
    std::string text = value.As<std::string>();
    if (MarkupExtensionParser::IsExtension(text)) {
      value = extensions_.ValueOf(text, offset, depth);
      form = ValueForm::Built;
    }
  }
  // A binding is attached to the property but not started. It waits in pending, since what it
  // refers to may stand further down in the markup and not exist yet.
  if (auto binding = value.Is<std::shared_ptr<Binding>>() ? value.As<std::shared_ptr<Binding>>() : nullptr) {
    auto* element = dynamic_cast<FrameworkElement*>(&target);
    if (!member.property || !element) document.Fail(offset, "'" + name + "' cannot be bound: it is not a dependency property of an element.");
    load_.pending.push_back(element->SetBindingLater(*member.property, binding));
    return;
  }
  // A collection takes text content as it stands (a text block's runs).
  if (form == ValueForm::Text && !member.collection) {
    // A leading "{}" marks literal text and is cut off before conversion, so "{}{Gap}" that was
    // not taken as an extension is converted as "{Gap}".
    const auto& text = value.As<std::string>();
    std::optional<Value> converted;
    try {
      converted = XamlValueConverters::FromText(text.substr(0, 2) == "{}" ? text.substr(2) : text, member.valueType,
                                                document.TypesAt(node));
    } catch (const std::exception& error) {
      document.Fail(offset, "The value \"" + text + "\" is not valid for '" + name + "': " + error.what());
    }
    // An empty result means there is no conversion from text to this type, whereas a bad value for
    // a known type arrives as an exception above.
    if (!converted) document.Fail(offset, "'" + name + "' cannot be set from text.");
    value = std::move(*converted);
  }
  try {
    if (member.collection) {
      (*member.collection)(target, value);
    } else if (member.property) {
      auto* dependency = dynamic_cast<DependencyObject*>(&target);
      if (!dependency) document.Fail(offset, "'" + name + "' is not a property of " + type.FullName() + ".");
      // Coercion is tried only when the value is not valid as it stands, and its result is checked
      // again before it is stored.
      if (!member.property->IsValidValue(value)) {
        auto coerced = XamlValueConverters::Coerce(value, member.property->PropertyType());
        if (!coerced || !member.property->IsValidValue(*coerced))
          document.Fail(offset, "The value is not valid for '" + name + "'.");
        value = *coerced;
      }
      dependency->SetValue(*member.property, std::move(value));
    } else if (member.info) {
      if (!member.info->CanWrite()) document.Fail(offset, "'" + name + "' is read-only.");
      member.info->SetValue(target, value);
    }
  } catch (const XamlParseException&) {
    // A parse error from an inner call is passed on as it is. Without this handler the next one
    // would wrap its message in a second one.
    throw;
  } catch (const std::exception& error) {
    document.Fail(offset, "The value is not valid for '" + name + "': " + error.what());
  }
}

// ---- elements

std::shared_ptr<Object> ElementBuilder::Create(pugi::xml_node node, const Type& type) {
  // Checked first so that a type without a way to create it gets its own message, apart from a
  // constructor that throws.
  if (!type.CanCreateInstance()) load_.document->Fail(node.offset_debug(), "The type '" + type.FullName() + "' cannot be created.");
  try {
    return type.CreateInstance();
  } catch (const std::exception& error) {
    load_.document->Fail(node.offset_debug(), "Creating '" + type.FullName() + "' failed: " + error.what());
  }
}

Value ElementBuilder::BuildValue(pugi::xml_node node, int depth) { return Unboxed(BuildElement(node, nullptr, depth)); }

// The order of the steps matters: the root is recorded before any event can be connected,
// attributes come before children, and styles are looked up last. `self` is passed only for the
// root of a file with code-behind; nested elements pass null.
std::shared_ptr<Object> ElementBuilder::BuildElement(pugi::xml_node node, Object* self, int depth) {
  const MarkupDocument& document = *load_.document;
  // Tested before anything is created, so runaway nesting ends in an error with a position and not
  // in a stack overflow.
  if (depth > MarkupDocument::MaxDepth) document.Fail(node.offset_debug(), "The markup is nested deeper than 256 levels.");
  std::string_view qualified = node.name();
  if (auto colon = qualified.find(':'); colon != std::string_view::npos && document.IsLanguagePrefix(node, qualified.substr(0, colon))) {
    std::string_view local = qualified.substr(colon + 1);
    // Null is a valid result here, not a failure, so callers must accept it.
    if (local == "Null") return nullptr;
    // Values in resources: <x:Double x:Key="Gap">8</x:Double>.
    static const std::pair<std::string_view, std::type_index> primitives[] = {
        {"Double", typeid(double)}, {"Int32", typeid(int)}, {"Boolean", typeid(bool)}, {"String", typeid(std::string)}};
    for (const auto& [name, valueType] : primitives) {
      if (local != name) continue;
      try {
        // The box lets a plain value travel as an Object: <x:Double>8</x:Double> returns a box
        // holding the double 8, and Unboxed takes it out again.
        return std::make_shared<BoxedPrimitive>(*XamlValueConverters::FromText(node.text().get(), valueType));
      } catch (const std::exception& error) {
        document.Fail(node.offset_debug(), std::string("The value is not valid: ") + error.what());
      }
    }
    document.Fail(node.offset_debug(), "The element '" + std::string(qualified) + "' is unknown.");
  }
  Type type = document.ResolveType(node, qualified);
  if (!type) document.Fail(node.offset_debug(), "The element '" + std::string(qualified) + "' is not a known type.");

  std::shared_ptr<Object> object;
  if (self) {
    Type own = Type::Of(*self);
    // The element's type may be a base of the object's own type, while x:Class must equal the full
    // name of that own type exactly.
    if (!type.IsInstanceOfType(*self))
      document.Fail(node.offset_debug(), "The code-behind object is not a '" + type.FullName() + "'.");
    if (auto declared = node.attribute("x:Class")) {
      if (!own || own.FullName() != declared.value())
        document.Fail(document.AttributeOffset(node, declared), "x:Class '" + std::string(declared.value()) + "' does not name the code-behind class.");
    }
    // The object must already be owned by a shared_ptr, so a code-behind object cannot load its
    // markup from its own constructor.
    object = self->shared_from_this();
    load_.root = object;
  } else {
    // Such a file needs its code-behind object, so creating the bare element type in its place is
    // refused. Template content is exempt.
    if (node == document.Root() && !load_.inTemplate && node.attribute("x:Class"))
      document.Fail(node.offset_debug(), "A file with x:Class is loaded through LoadComponent.");
    object = Create(node, type);
    // Only the first object of a load becomes the root; nested objects find it already set.
    if (load_.root.expired()) load_.root = object;
  }
  // The scope is handed over before any member is set, so it is there when attributes and children
  // are applied.
  if (auto* user = dynamic_cast<INameScopeUser*>(object.get())) user->UseNameScope(load_.names);

  const TypeTraits& traits = TraitsOf(type);
  // The static_cast relies on isElement, which was worked out from the same type the object was
  // created from or checked against.
  auto* element = traits.isElement ? static_cast<FrameworkElement*>(object.get()) : nullptr;
  if (element) {
    element->SetMarkupOrigin(document.Address());
    if (load_.inTemplate && depth == 0) element->SetTemplatedParent(load_.templatedParent.lock());
    else if (load_.inTemplate) element->SetTemplatedParent(load_.templatedParent.lock());
  }

  // Templates, styles and setters return here, before the general loops. Their builders must
  // therefore deal with the attributes and children of the node themselves, x:Name included.
  if (traits.isTemplate) {
    templates_.BuildTemplate(node, *object, type);
    return object;
  }
  if (traits.isStyle) {
    styles_.BuildStyle(node, static_cast<Style&>(*object), depth);
    return object;
  }
  if (traits.isSetter) {
    styles_.BuildSetter(node, static_cast<Setter&>(*object), depth);
    return object;
  }
  auto dictionary = traits.isDictionary ? std::static_pointer_cast<ResourceDictionary>(object) : nullptr;

  // Attributes.
  for (auto attribute : node.attributes()) {
    std::string_view name = attribute.name();
    std::ptrdiff_t offset = document.AttributeOffset(node, attribute);
    // Namespace declarations look like attributes to pugixml but only serve prefix lookup.
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
    if (auto colon = name.find(':'); colon != std::string_view::npos) {
      std::string_view local = name.substr(colon + 1);
      if (!document.IsLanguagePrefix(node, name.substr(0, colon)))
        document.Fail(offset, "The attribute '" + std::string(name) + "' is unknown.");
      // The name goes into the load's scope for any kind of object. An error from Register is
      // reported at the attribute, while the position stored with the name is that of the element.
      if (local == "Name") {
        try {
          auto [line, column] = document.Position(node.offset_debug() - 1);
          load_.names->Register(attribute.value(), object, {line, column});
        } catch (const std::exception& error) {
          document.Fail(offset, error.what());
        }
        if (element) {
          // An element is told its name directly. Another object gets it only if it has a writable
          // string property called Name; otherwise just the scope knows it.
          element->Name(attribute.value());
        } else if (const auto* named = type.GetProperty("Name"); named && named->CanWrite() &&
                                                                 named->ValueType() == typeid(std::string)) {
          named->SetValue(*object, Value(std::string(attribute.value())));
        }
      } else if (local != "Key" && local != "Class") {
        // x:Key and x:Class pass without effect on the object at this point; any other name with
        // the language prefix is an error.
        document.Fail(offset, "The attribute '" + std::string(name) + "' is unknown.");
      }
      continue;
    }
    if (dictionary && name == "Source") {
      // The depth goes on into the merged file, so nesting is counted across files and not from 0
      // in each.
      auto merged = resources_.ReadMerged(attribute.value(), offset, depth + 1);
      dictionary->MergedDictionaries().push_back(merged);
      continue;
    }
    SetAttribute(node, *object, type, name, attribute.value(), offset, depth);
  }

  // Children: property elements, then content.
  int pushed = 0;
  if (dictionary) {
    // The dictionary goes on the stack before its children are built, so an entry can refer to one
    // that stands above it.
    load_.resources.push_back(dictionary);
    ++pushed;
  }
  std::string contentName;
  bool contentLooked = false;
  for (auto child : node.children()) {
    if (child.type() == pugi::node_comment || child.type() == pugi::node_pi) continue;
    std::ptrdiff_t offset = child.offset_debug();
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      // Indentation and line breaks between child elements arrive as text nodes too, and become
      // empty when trimmed.
      std::string_view text = Runtime::Ascii::Trim(child.value());
      if (text.empty()) continue;
      // The content property is looked up once, at the first child that needs it, so an element
      // with only property elements is not asked for one.
      if (!contentLooked) contentName = ContentPropertyOf(type), contentLooked = true;
      if (contentName.empty()) document.Fail(offset, "'" + type.FullName() + "' takes no text content.");
      SetNamed(*object, type, contentName, Value(std::string(text)), ValueForm::Text, child, offset, depth);
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    std::string_view childName = child.name();
    // A dot marks a property element: VisualStateManager.VisualStateGroups splits into the owner
    // VisualStateManager and the property VisualStateGroups.
    auto dot = childName.find('.');
    if (dot != std::string_view::npos) {
      std::string_view owner = childName.substr(0, dot), property = childName.substr(dot + 1);
      Type ownerType = document.ResolveType(child, owner);
      // An attached collection, such as VisualStateManager.VisualStateGroups.
      if (ownerType && !ownerType.IsAssignableFrom(type))
        if (const auto* attached = XamlMembers::FindCollection(ownerType, property)) {
          AddToAttachedCollection(child, *object, *attached, depth + 1);
          continue;
        }
      if (!ownerType || !ownerType.IsAssignableFrom(type))
        document.Fail(offset, "The property element '" + std::string(childName) + "' does not belong to '" + type.FullName() + "'.");
      if (property == "Resources" && element) {
        resources_.FillResources(child, *element, depth + 1);
        // Pushed when its turn comes in the document, so siblings further down are built with it
        // on the stack and those above are not. Resources should stand first in the markup.
        load_.resources.push_back(element->Resources());
        ++pushed;
        continue;
      }
      SetPropertyElement(child, *object, type, std::string(property), depth + 1);
      continue;
    }
    if (!contentLooked) contentName = ContentPropertyOf(type), contentLooked = true;
    // Children of a dictionary are entries, so they go to the resource builder and the content
    // property plays no part.
    if (dictionary) {
      resources_.AddToDictionary(child, *dictionary, depth + 1);
      continue;
    }
    if (contentName.empty()) document.Fail(offset, "'" + type.FullName() + "' takes no content.");
    auto built = BuildElement(child, nullptr, depth + 1);
    SetNamed(*object, type, contentName, Unboxed(built), ValueForm::Built, child, offset, depth);
  }
  // Takes off exactly what this element pushed, which leaves the stack as its siblings and parent
  // expect it.
  for (; pushed > 0; --pushed) load_.resources.pop_back();

  // Comes after all attributes and children, so the style lookup sees the finished element. The
  // element's own dictionaries are off the stack by then.
  if (element && document.Scope() == XamlReader::Scope::Application) styles_.LookUpStyles(*element, type, traits.isControl);
  return object;
}

// Shared by text and element content. An event is refused because content cannot name a handler;
// only SetAttribute connects events.
void ElementBuilder::SetNamed(Object& target, const Type& type, const std::string& name, Value value, ValueForm form,
                              pugi::xml_node node, std::ptrdiff_t offset, int depth) {
  MemberTarget member = ResolveMember(type, name);
  if (!member.found || member.event) load_.document->Fail(offset, "'" + name + "' is not a property of " + type.FullName() + ".");
  SetMember(target, type, name, member, std::move(value), form, node, offset, depth);
}

void ElementBuilder::SetAttribute(pugi::xml_node node, Object& target, const Type& type, std::string_view name,
                                  const char* text, std::ptrdiff_t offset, int depth) {
  const MarkupDocument& document = *load_.document;
  // With a dot, as in Grid.Row, the owner is Grid and the property Row. The target need not derive
  // from the owner, so the dependency property is found on the owner and the member is filled in
  // by hand.
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    Type owner = document.ResolveType(node, name.substr(0, dot));
    std::string property(name.substr(dot + 1));
    const DependencyProperty* attached = owner ? DependencyProperty::Find(owner, property) : nullptr;
    if (!attached) document.Fail(offset, "The attached property '" + std::string(name) + "' is unknown.");
    MemberTarget member;
    member.property = attached;
    member.valueType = attached->PropertyType();
    member.found = true;
    SetMember(target, type, std::string(name), member, Value(std::string(text)), ValueForm::Text, node, offset, depth);
    return;
  }
  MemberTarget member = ResolveMember(type, name);
  if (!member.found) document.Fail(offset, "The property '" + std::string(name) + "' is not a member of " + type.FullName() + ".");
  // For an event the attribute's text is the name of a handler method, not a value.
  if (member.event) {
    ConnectEvent(target, name, *member.event, text, offset);
    return;
  }
  SetMember(target, type, std::string(name), member, Value(std::string(text)), ValueForm::Text, node, offset, depth);
}

// Finds the handler among the root's methods by name, and then by an exact match of parameter
// types, so an overload with other parameters is passed over. Without a live root or code-behind
// no method is searched for and the attribute is an error.
void ElementBuilder::ConnectEvent(Object& source, std::string_view event, const XamlMembers::EventEntry& entry,
                                  const char* handler, std::ptrdiff_t offset) {
  auto root = load_.root.lock();
  Type rootType = root ? Type::Of(*root) : Type();
  const Runtime::MethodInfo* method = nullptr;
  if (rootType && load_.hasCodeBehind)
    for (const auto* candidate : rootType.GetMethods(handler))
      if (candidate->ParameterTypes() == entry.parameters) method = candidate;
  if (!method)
    load_.document->Fail(offset, "The handler '" + std::string(handler) + "' for '" + std::string(event) +
                                     "' is not a method of the code-behind with the event's signature.");
  entry.connect(source, root, *method);
}

void ElementBuilder::SetPropertyElement(pugi::xml_node node, Object& target, const Type& type, const std::string& name,
                                        int depth) {
  MemberTarget member = ResolveMember(type, name);
  if (!member.found || member.event)
    load_.document->Fail(node.offset_debug(), "'" + name + "' is not a property of " + type.FullName() + ".");
  // Each child goes through SetMember separately, so a collection gains one item per child.
  for (auto child : node.children()) {
    if (child.type() == pugi::node_pcdata) {
      if (const std::string_view text = Runtime::Ascii::Trim(child.value()); !text.empty())
        SetMember(target, type, name, member, Value(std::string(text)), ValueForm::Text, child, child.offset_debug(), depth);
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    auto built = BuildElement(child, nullptr, depth + 1);
    SetMember(target, type, name, member, Unboxed(built), ValueForm::Built, child, child.offset_debug(), depth);
  }
}

// The adder receives the object that holds the property element, not the owner named in the tag.
// Text between the items is skipped.
void ElementBuilder::AddToAttachedCollection(pugi::xml_node node, Object& target, const XamlMembers::Adder& adder,
                                             int depth) {
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    auto built = BuildElement(child, nullptr, depth + 1);
    try {
      adder(target, Unboxed(built));
    } catch (const XamlParseException&) {
      throw;
    } catch (const std::exception& error) {
      load_.document->Fail(child.offset_debug(),
                           std::string("The item cannot be added to '") + node.name() + "': " + error.what());
    }
  }
}

// Attaches the name scope before any binding starts, so it is in place for what activation looks
// up. Template trees get neither the scope nor an entry in Bindings() here; their bindings are
// only activated.
void ElementBuilder::Finish(const std::shared_ptr<Object>& root) {
  auto* element = dynamic_cast<FrameworkElement*>(root.get());
  if (element && !load_.inTemplate) element->SetNameScope(load_.names);
  for (const auto& expression : load_.pending) {
    if (element && !load_.inTemplate) element->Bindings().Add(expression);
    expression->Activate();
  }
}

}  // namespace Platform::UI
