#include "platform/ui/markup/XamlReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Type.h"
#include "platform/storage/PathResolver.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/BindingExpression.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/markup/ControlTemplate.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/markup/XamlMembers.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Type;
using Runtime::Value;

namespace {

constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
constexpr int kMaxDepth = 256;
constexpr std::string_view kXamlLanguage = "http://schemas.microsoft.com/winfx/2006/xaml";

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

// One parsed file, shared by the loads of it and by the templates it declares.
struct MarkupDocument {
  std::string address;
  std::string text;
  pugi::xml_document xml;
  std::vector<std::size_t> lineStarts;
  XamlReader::Scope scope = XamlReader::Scope::Application;
  // With prefixes declared on the root only, a qualified name means one type in the whole file.
  bool nestedNamespaces = false;
  mutable std::mutex typesMutex;
  mutable std::unordered_map<std::string, Type, NameHash, std::equal_to<>> types;

  std::pair<int, int> Position(std::ptrdiff_t offset) const {
    if (offset < 0) return {0, 0};
    auto at = static_cast<std::size_t>(offset);
    auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin();
    return {static_cast<int>(line), static_cast<int>(at - lineStarts[static_cast<std::size_t>(line) - 1] + 1)};
  }
};

}  // namespace

namespace {

// A primitive built from an element, until it is stored where it belongs.
struct BoxedPrimitive : Runtime::Object {
  explicit BoxedPrimitive(Runtime::Value value) : value(std::move(value)) {}
  Runtime::Value value;
};

Runtime::Value Unboxed(std::shared_ptr<Runtime::Object> object) {
  if (auto boxed = std::dynamic_pointer_cast<BoxedPrimitive>(object)) return boxed->value;
  return Runtime::Value(std::move(object));
}

}  // namespace

struct TemplateContent {
  std::shared_ptr<const MarkupDocument> document;
  pugi::xml_node node;
  std::vector<std::shared_ptr<ResourceDictionary>> resources;
};

XamlParseException::XamlParseException(std::string file, int line, int column, const std::string& message)
    : Runtime::Exception(file + "(" + std::to_string(line) + "," + std::to_string(column) + "): " + message),
      file_(std::move(file)),
      line_(line),
      column_(column) {}

namespace {

void AssertUiThread() {
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher)
    throw Runtime::InvalidOperationException("Markup is loaded on the user-interface thread only.");
}

[[noreturn]] void Fail(const MarkupDocument& document, std::ptrdiff_t offset, const std::string& message) {
  // An element's offset is its name's; the position shown is its "<".
  if (offset > 0 && static_cast<std::size_t>(offset) <= document.text.size() && document.text[static_cast<std::size_t>(offset) - 1] == '<')
    --offset;
  auto [line, column] = document.Position(offset);
  throw XamlParseException(document.address, line, column, message);
}

std::shared_ptr<MarkupDocument> Parse(std::string text, std::string_view address, XamlReader::Scope scope) {
  auto document = std::make_shared<MarkupDocument>();
  document->address = std::string(address);
  document->text = std::move(text);
  document->scope = scope;
  document->lineStarts.push_back(0);
  for (std::size_t i = 0; i < document->text.size(); ++i)
    if (document->text[i] == '\n') document->lineStarts.push_back(i + 1);
  if (document->text.size() > kMaxFileSize) Fail(*document, 0, "The file is larger than 4 MiB.");
  // Document types are kept only to be refused; nothing in them is ever processed.
  auto result = document->xml.load_buffer(document->text.data(), document->text.size(),
                                           pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!result) Fail(*document, result.offset, std::string("The markup is not well-formed XML: ") + result.description());
  for (auto node : document->xml.children())
    if (node.type() == pugi::node_doctype) Fail(*document, node.offset_debug(), "A document-type declaration is not allowed.");
  if (!document->xml.document_element()) Fail(*document, 0, "The markup has no root element.");
  struct FindDeclarations : pugi::xml_tree_walker {
    bool found = false;
    bool for_each(pugi::xml_node& node) override {
      for (auto attribute : node.attributes())
        if (std::string_view(attribute.name()).rfind("xmlns", 0) == 0) found = true;
      return !found;
    }
  } walker;
  document->xml.document_element().traverse(walker);
  document->nestedNamespaces = walker.found;
  return document;
}

struct CachedFile {
  std::filesystem::file_time_type time;
  std::uintmax_t size = 0;
  std::shared_ptr<const MarkupDocument> document;
};

std::shared_ptr<const MarkupDocument> ReadPackageDocument(std::string_view address) {
  if (!Runtime::Ascii::StartsWithIgnoreCase(address, Storage::PathResolver::PackageScheme))
    throw XamlParseException(std::string(address), 0, 0, "Markup is read from the package only.");
  std::filesystem::path path;
  try {
    path = Storage::PathResolver::FromApplicationUri(address);
  } catch (const std::exception& error) {
    throw XamlParseException(std::string(address), 0, 0, error.what());
  }
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error) throw XamlParseException(std::string(address), 0, 0, "The markup file was not found.");
  if (size > kMaxFileSize) throw XamlParseException(std::string(address), 0, 0, "The file is larger than 4 MiB.");
  auto time = std::filesystem::last_write_time(path, error);

  // Package files do not change while the program runs; a test's fresh folder is another path.
  static std::mutex mutex;
  static auto* cache = new std::unordered_map<std::string, CachedFile>();
  std::string key = path.string();
  {
    std::lock_guard lock(mutex);
    auto found = cache->find(key);
    if (found != cache->end() && found->second.time == time && found->second.size == size && found->second.document->address == address)
      return found->second.document;
  }
  std::ifstream stream(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (!stream && !stream.eof()) throw XamlParseException(std::string(address), 0, 0, "The markup file could not be read.");
  std::shared_ptr<const MarkupDocument> document = Parse(std::move(text), address, XamlReader::Scope::Application);
  std::lock_guard lock(mutex);
  (*cache)[key] = CachedFile{time, size, document};
  return document;
}

// What one member name means on one type, worked out once per process.
struct MemberTarget {
  const DependencyProperty* property = nullptr;
  const Runtime::PropertyInfo* info = nullptr;
  const XamlMembers::Adder* collection = nullptr;
  const XamlMembers::EventEntry* event = nullptr;
  std::type_index valueType = typeid(void);
  bool found = false;
};

MemberTarget ResolveMember(const Type& type, std::string_view name) {
  using Members = std::unordered_map<std::string, MemberTarget, NameHash, std::equal_to<>>;
  static std::mutex mutex;
  static auto* cache = new std::unordered_map<Type, Members>();
  {
    std::lock_guard lock(mutex);
    if (auto members = cache->find(type); members != cache->end())
      if (auto found = members->second.find(name); found != members->second.end()) return found->second;
  }
  MemberTarget target;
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
  target.found = target.collection || target.property || target.info || target.event;
  std::lock_guard lock(mutex);
  (*cache)[type].emplace(std::string(name), target);
  return target;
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

const TypeTraits& TraitsOf(const Type& type) {
  static std::mutex mutex;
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

// A markup extension: "{Name positional, Key=Value, Key={Nested}}".
struct Extension {
  std::string name;
  std::string positional;
  std::vector<std::pair<std::string, std::string>> named;
};

bool IsExtension(std::string_view text) { return text.size() >= 2 && text.front() == '{' && text.substr(0, 2) != "{}"; }

std::optional<Extension> ParseExtension(std::string_view text) {
  text = Runtime::Ascii::Trim(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::string_view body = Runtime::Ascii::Trim(text.substr(1, text.size() - 2));
  std::size_t nameEnd = 0;
  while (nameEnd < body.size() && !Runtime::Ascii::IsSpace(body[nameEnd]) && body[nameEnd] != ',') ++nameEnd;
  Extension extension;
  extension.name = std::string(body.substr(0, nameEnd));
  if (extension.name.empty()) return std::nullopt;
  std::string_view rest = body.substr(nameEnd);
  // Split on commas outside braces and quotes.
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  char quote = 0;
  for (char c : rest) {
    if (quote) {
      if (c == quote) quote = 0;
      else current += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (depth < 0) return std::nullopt;
    if (c == ',' && depth == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (quote || depth != 0) return std::nullopt;
  parts.push_back(current);
  bool first = true;
  for (const auto& raw : parts) {
    std::string_view part = Runtime::Ascii::Trim(raw);
    if (part.empty()) {
      if (parts.size() == 1) break;
      return std::nullopt;
    }
    auto equals = part.find('=');
    auto brace = part.find('{');
    if (equals != std::string_view::npos && (brace == std::string_view::npos || equals < brace)) {
      extension.named.emplace_back(std::string(Runtime::Ascii::Trim(part.substr(0, equals))),
                                   std::string(Runtime::Ascii::Trim(part.substr(equals + 1))));
    } else if (first) {
      extension.positional = std::string(part);
    } else {
      return std::nullopt;
    }
    first = false;
  }
  return extension;
}

class Loader {
 public:
  Loader(std::shared_ptr<const MarkupDocument> document, std::shared_ptr<NameScope> names)
      : document_(std::move(document)), names_(std::move(names)) {}

  std::shared_ptr<Object> LoadRoot(Object* self) {
    pugi::xml_node root = document_->xml.document_element();
    auto [line, column] = document_->Position(root.offset_debug() - 1);
    names_->RootPosition({line, column});
    auto result = BuildElement(root, self, 0);
    Finish(result);
    return result;
  }

  std::shared_ptr<FrameworkElement> Instantiate(const TemplateContent& content,
                                                const std::shared_ptr<FrameworkElement>& templatedParent) {
    templatedParent_ = templatedParent;
    inTemplate_ = true;
    resources_ = content.resources;
    auto built = BuildElement(content.node, nullptr, 0);
    auto root = std::dynamic_pointer_cast<FrameworkElement>(built);
    if (!root) Fail(*document_, content.node.offset_debug(), "A template's content must be an element.");
    Finish(root);
    return root;
  }

 private:
  // ---- names and types

  std::string NamespaceOf(pugi::xml_node node, std::string_view prefix) const {
    std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (auto at = node; at; at = at.parent())
      if (auto declared = at.attribute(attribute.c_str())) return declared.value();
    if (prefix == "x") return std::string(kXamlLanguage);
    return prefix.empty() ? std::string() : std::string("\x01");
  }

  bool IsLanguagePrefix(pugi::xml_node node, std::string_view prefix) const {
    return !prefix.empty() && NamespaceOf(node, prefix) == kXamlLanguage;
  }

  // "local:Foo" or "Foo" (Platform::UI) as a registered type; no type when unknown.
  Type ResolveType(pugi::xml_node node, std::string_view qualified) const {
    if (!document_->nestedNamespaces) {
      {
        std::lock_guard lock(document_->typesMutex);
        if (auto found = document_->types.find(qualified); found != document_->types.end()) return found->second;
      }
      Type type = ResolveTypeAt(node, qualified);
      if (type) {
        std::lock_guard lock(document_->typesMutex);
        document_->types.emplace(std::string(qualified), type);
      }
      return type;
    }
    return ResolveTypeAt(node, qualified);
  }

  Type ResolveTypeAt(pugi::xml_node node, std::string_view qualified) const {
    std::string_view prefix, local = qualified;
    if (auto colon = qualified.find(':'); colon != std::string_view::npos) {
      prefix = qualified.substr(0, colon);
      local = qualified.substr(colon + 1);
    }
    std::string space = NamespaceOf(node, prefix);
    std::string full;
    if (space.rfind("using:", 0) == 0) {
      full = space.substr(6);
      for (std::size_t at = full.find('.'); at != std::string::npos; at = full.find('.', at + 2)) full.replace(at, 1, "::");
      full += "::";
    } else if (space == "\x01" || space == kXamlLanguage) {
      return {};
    } else {
      full = "Platform::UI::";
    }
    full += local;
    static std::mutex mutex;
    static auto* cache = new std::unordered_map<std::string, Type>();
    {
      std::lock_guard lock(mutex);
      if (auto found = cache->find(full); found != cache->end()) return found->second;
    }
    Type type = Type::FindByName(full);
    if (type) {
      std::lock_guard lock(mutex);
      cache->emplace(full, type);
    }
    return type;
  }

  XamlValueConverters::TypeResolver TypesAt(pugi::xml_node node) const {
    return [this, node](std::string_view name) { return ResolveType(node, name); };
  }

  std::ptrdiff_t AttributeOffset(pugi::xml_node node, pugi::xml_attribute attribute) const {
    std::ptrdiff_t start = node.offset_debug();
    if (start < 0) return start;
    // Names stay where the parser found them, so the distance between two is the one in the text.
    std::ptrdiff_t distance = attribute.name() - node.name();
    if (distance > 0 && static_cast<std::size_t>(start + distance) < document_->text.size() &&
        document_->text.compare(static_cast<std::size_t>(start + distance), std::strlen(attribute.name()), attribute.name()) == 0)
      return start + distance;
    auto at = document_->text.find(attribute.name(), static_cast<std::size_t>(start));
    return at == std::string::npos ? start : static_cast<std::ptrdiff_t>(at);
  }

  // ---- values

  Value StaticResource(const std::string& key, pugi::xml_node node, std::ptrdiff_t offset) const {
    for (auto scope = resources_.rbegin(); scope != resources_.rend(); ++scope)
      if (auto value = (*scope)->TryLookup(key)) return *value;
    if (document_->scope == XamlReader::Scope::Application) {
      if (auto value = ApplicationResources::Current()->TryLookup(key)) return *value;
      if (auto value = ApplicationResources::Theme()->TryLookup(key)) return *value;
    }
    (void)node;
    Fail(*document_, offset, "The resource key '" + key + "' was not found.");
  }

  std::shared_ptr<Binding> MakeBinding(const Extension& extension, pugi::xml_node node, std::ptrdiff_t offset) {
    auto binding = std::make_shared<Binding>();
    if (!extension.positional.empty()) binding->Path(extension.positional);
    for (const auto& [key, text] : extension.named) {
      if (key == "Path") {
        binding->Path(text);
      } else if (key == "Mode") {
        if (text == "OneWay") binding->Mode(BindingMode::OneWay);
        else if (text == "OneTime") binding->Mode(BindingMode::OneTime);
        else if (text == "TwoWay") binding->Mode(BindingMode::TwoWay);
        else Fail(*document_, offset, "'" + text + "' is not a binding mode.");
      } else if (key == "UpdateSourceTrigger") {
        if (text == "Default") binding->UpdateSourceTrigger(UpdateSourceTrigger::Default);
        else if (text == "PropertyChanged") binding->UpdateSourceTrigger(UpdateSourceTrigger::PropertyChanged);
        else if (text == "Explicit") binding->UpdateSourceTrigger(UpdateSourceTrigger::Explicit);
        else Fail(*document_, offset, "'" + text + "' is not an update trigger.");
      } else if (key == "ElementName") {
        binding->ElementName(text);
      } else if (key == "Source") {
        binding->Source(ExtensionOrText(text, node, offset));
      } else if (key == "RelativeSource") {
        auto inner = ParseExtension(text);
        if (!inner || inner->name != "RelativeSource") Fail(*document_, offset, "RelativeSource takes {RelativeSource Self} or {RelativeSource TemplatedParent}.");
        if (inner->positional == "Self") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
        else if (inner->positional == "TemplatedParent") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
        else Fail(*document_, offset, "'" + inner->positional + "' is not a relative source.");
      } else if (key == "Converter") {
        Value converter = ExtensionOrText(text, node, offset);
        auto object = converter.Is<std::shared_ptr<Object>>() ? converter.As<std::shared_ptr<Object>>() : nullptr;
        auto typed = std::dynamic_pointer_cast<IValueConverter>(object);
        if (!typed) Fail(*document_, offset, "The converter is not a value converter.");
        binding->Converter(typed);
      } else if (key == "ConverterParameter") {
        binding->ConverterParameter(ExtensionOrText(text, node, offset));
      } else if (key == "ConverterLanguage") {
        binding->ConverterLanguage(text);
      } else if (key == "FallbackValue") {
        binding->FallbackValue(ExtensionOrText(text, node, offset));
      } else if (key == "TargetNullValue") {
        binding->TargetNullValue(ExtensionOrText(text, node, offset));
      } else {
        Fail(*document_, offset, "'" + key + "' is not a binding property.");
      }
    }
    try {
      ParsePropertyPath(binding->Path());
    } catch (const std::exception& error) {
      Fail(*document_, offset, error.what());
    }
    binding->NameScope(names_);
    return binding;
  }

  // The value of an extension, or the text itself.
  Value ExtensionOrText(const std::string& text, pugi::xml_node node, std::ptrdiff_t offset) {
    if (!IsExtension(text)) return Value(text.substr(0, 2) == "{}" ? text.substr(2) : text);
    auto extension = ParseExtension(text);
    if (!extension) Fail(*document_, offset, "The markup extension \"" + text + "\" is malformed.");
    if (extension->name == "StaticResource") return StaticResource(extension->positional, node, offset);
    if (extension->name == "x:Null") return Value();
    if (extension->name == "Binding") return Value(MakeBinding(*extension, node, offset));
    if (extension->name == "RelativeSource") {
      if (extension->positional == "Self") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
      if (extension->positional == "TemplatedParent") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
    }
    if (extension->name == "TemplateBinding") {
      if (!inTemplate_) Fail(*document_, offset, "{TemplateBinding} is used outside a template.");
      auto binding = std::make_shared<Binding>(extension->positional);
      binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
      return Value(std::static_pointer_cast<Binding>(binding));
    }
    Fail(*document_, offset, "The markup extension '" + extension->name + "' is unknown.");
  }

  // Sets one member of `target` from a value or a text.
  void SetMember(Object& target, const Type& type, const std::string& name, const MemberTarget& member, Value value,
                 bool isText, pugi::xml_node node, std::ptrdiff_t offset) {
    if (isText) {
      std::string text = value.As<std::string>();
      if (IsExtension(text)) {
        value = ExtensionOrText(text, node, offset);
        isText = false;
      }
    }
    if (auto binding = value.Is<std::shared_ptr<Binding>>() ? value.As<std::shared_ptr<Binding>>() : nullptr) {
      auto* element = dynamic_cast<FrameworkElement*>(&target);
      if (!member.property || !element) Fail(*document_, offset, "'" + name + "' cannot be bound: it is not a dependency property of an element.");
      pending_.push_back(element->SetBindingLater(*member.property, binding));
      return;
    }
    // A collection takes text content as it stands (a text block's runs).
    if (isText && !member.collection) {
      const auto& text = value.As<std::string>();
      std::optional<Value> converted;
      try {
        converted = XamlValueConverters::FromText(text.substr(0, 2) == "{}" ? text.substr(2) : text, member.valueType, TypesAt(node));
      } catch (const std::exception& error) {
        Fail(*document_, offset, "The value \"" + text + "\" is not valid for '" + name + "': " + error.what());
      }
      if (!converted) Fail(*document_, offset, "'" + name + "' cannot be set from text.");
      value = std::move(*converted);
    }
    try {
      if (member.collection) {
        (*member.collection)(target, value);
      } else if (member.property) {
        auto* dependency = dynamic_cast<DependencyObject*>(&target);
        if (!dependency) Fail(*document_, offset, "'" + name + "' is not a property of " + type.FullName() + ".");
        if (!member.property->IsValidValue(value)) {
          auto coerced = XamlValueConverters::Coerce(value, member.property->PropertyType());
          if (!coerced || !member.property->IsValidValue(*coerced))
            Fail(*document_, offset, "The value is not valid for '" + name + "'.");
          value = *coerced;
        }
        dependency->SetValue(*member.property, std::move(value));
      } else if (member.info) {
        if (!member.info->CanWrite()) Fail(*document_, offset, "'" + name + "' is read-only.");
        member.info->SetValue(target, value);
      }
    } catch (const XamlParseException&) {
      throw;
    } catch (const std::exception& error) {
      Fail(*document_, offset, "The value is not valid for '" + name + "': " + error.what());
    }
  }

  // ---- elements

  std::shared_ptr<Object> Create(pugi::xml_node node, const Type& type) {
    if (!type.CanCreateInstance()) Fail(*document_, node.offset_debug(), "The type '" + type.FullName() + "' cannot be created.");
    try {
      return type.CreateInstance();
    } catch (const std::exception& error) {
      Fail(*document_, node.offset_debug(), "Creating '" + type.FullName() + "' failed: " + error.what());
    }
  }

  std::shared_ptr<Object> BuildElement(pugi::xml_node node, Object* self, int depth) {
    if (depth > kMaxDepth) Fail(*document_, node.offset_debug(), "The markup is nested deeper than 256 levels.");
    std::string_view qualified = node.name();
    if (auto colon = qualified.find(':'); colon != std::string_view::npos && IsLanguagePrefix(node, qualified.substr(0, colon))) {
      std::string_view local = qualified.substr(colon + 1);
      if (local == "Null") return nullptr;
      // Values in resources: <x:Double x:Key="Gap">8</x:Double>.
      static const std::pair<std::string_view, std::type_index> primitives[] = {
          {"Double", typeid(double)}, {"Int32", typeid(int)}, {"Boolean", typeid(bool)}, {"String", typeid(std::string)}};
      for (const auto& [name, valueType] : primitives) {
        if (local != name) continue;
        try {
          return std::make_shared<BoxedPrimitive>(*XamlValueConverters::FromText(node.text().get(), valueType));
        } catch (const std::exception& error) {
          Fail(*document_, node.offset_debug(), std::string("The value is not valid: ") + error.what());
        }
      }
      Fail(*document_, node.offset_debug(), "The element '" + std::string(qualified) + "' is unknown.");
    }
    Type type = ResolveType(node, qualified);
    if (!type) Fail(*document_, node.offset_debug(), "The element '" + std::string(qualified) + "' is not a known type.");

    std::shared_ptr<Object> object;
    if (self) {
      Type own = Type::Of(*self);
      if (!type.IsInstanceOfType(*self))
        Fail(*document_, node.offset_debug(), "The code-behind object is not a '" + type.FullName() + "'.");
      if (auto declared = node.attribute("x:Class")) {
        if (!own || own.FullName() != declared.value())
          Fail(*document_, AttributeOffset(node, declared), "x:Class '" + std::string(declared.value()) + "' does not name the code-behind class.");
      }
      object = self->shared_from_this();
      root_ = object;
    } else {
      if (depth == 0 && !inTemplate_ && node.attribute("x:Class"))
        Fail(*document_, node.offset_debug(), "A file with x:Class is loaded through LoadComponent.");
      object = Create(node, type);
      if (root_.expired()) root_ = object;
    }
    if (auto* user = dynamic_cast<INameScopeUser*>(object.get())) user->UseNameScope(names_);

    const TypeTraits& traits = TraitsOf(type);
    auto* element = traits.isElement ? static_cast<FrameworkElement*>(object.get()) : nullptr;
    if (element) {
      element->SetMarkupOrigin(document_->address);
      if (inTemplate_ && depth == 0) element->SetTemplatedParent(templatedParent_.lock());
      else if (inTemplate_) element->SetTemplatedParent(templatedParent_.lock());
    }

    if (traits.isTemplate) {
      BuildTemplate(node, *object, type);
      return object;
    }
    if (traits.isStyle) {
      BuildStyle(node, static_cast<Style&>(*object));
      return object;
    }
    if (traits.isSetter) {
      BuildSetter(node, static_cast<Setter&>(*object));
      return object;
    }
    auto dictionary = traits.isDictionary ? std::static_pointer_cast<ResourceDictionary>(object) : nullptr;

    // Attributes.
    for (auto attribute : node.attributes()) {
      std::string_view name = attribute.name();
      std::ptrdiff_t offset = AttributeOffset(node, attribute);
      if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
      if (auto colon = name.find(':'); colon != std::string_view::npos) {
        std::string_view local = name.substr(colon + 1);
        if (!IsLanguagePrefix(node, name.substr(0, colon)))
          Fail(*document_, offset, "The attribute '" + std::string(name) + "' is unknown.");
        if (local == "Name") {
          try {
            auto [line, column] = document_->Position(node.offset_debug() - 1);
            names_->Register(attribute.value(), object, {line, column});
          } catch (const std::exception& error) {
            Fail(*document_, offset, error.what());
          }
          if (element) {
            element->Name(attribute.value());
          } else if (const auto* named = type.GetProperty("Name"); named && named->CanWrite() &&
                                                                   named->ValueType() == typeid(std::string)) {
            named->SetValue(*object, Value(std::string(attribute.value())));
          }
        } else if (local != "Key" && local != "Class") {
          Fail(*document_, offset, "The attribute '" + std::string(name) + "' is unknown.");
        }
        continue;
      }
      if (dictionary && name == "Source") {
        auto merged = ReadDictionary(attribute.value(), offset);
        dictionary->MergedDictionaries().push_back(merged);
        continue;
      }
      SetAttribute(node, *object, type, name, attribute.value(), offset);
    }

    // Children: property elements, then content.
    int pushed = 0;
    if (dictionary) {
      resources_.push_back(dictionary);
      ++pushed;
    }
    std::string contentName;
    bool contentLooked = false;
    for (auto child : node.children()) {
      if (child.type() == pugi::node_comment || child.type() == pugi::node_pi) continue;
      std::ptrdiff_t offset = child.offset_debug();
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        std::string_view text = Runtime::Ascii::Trim(child.value());
        if (text.empty()) continue;
        if (!contentLooked) contentName = ContentPropertyOf(type), contentLooked = true;
        if (contentName.empty()) Fail(*document_, offset, "'" + type.FullName() + "' takes no text content.");
        SetNamed(*object, type, contentName, Value(std::string(text)), true, child, offset);
        continue;
      }
      if (child.type() != pugi::node_element) continue;
      std::string_view childName = child.name();
      auto dot = childName.find('.');
      if (dot != std::string_view::npos) {
        std::string_view owner = childName.substr(0, dot), property = childName.substr(dot + 1);
        Type ownerType = ResolveType(child, owner);
        // An attached collection, such as VisualStateManager.VisualStateGroups.
        if (ownerType && !ownerType.IsAssignableFrom(type))
          if (const auto* attached = XamlMembers::FindCollection(ownerType, property)) {
            AddToAttachedCollection(child, *object, *attached, depth + 1);
            continue;
          }
        if (!ownerType || !ownerType.IsAssignableFrom(type))
          Fail(*document_, offset, "The property element '" + std::string(childName) + "' does not belong to '" + type.FullName() + "'.");
        if (property == "Resources" && element) {
          FillResources(child, *element, depth + 1);
          resources_.push_back(element->Resources());
          ++pushed;
          continue;
        }
        SetPropertyElement(child, *object, type, std::string(property), depth + 1);
        continue;
      }
      if (!contentLooked) contentName = ContentPropertyOf(type), contentLooked = true;
      if (dictionary) {
        AddToDictionary(child, *dictionary, depth + 1);
        continue;
      }
      if (contentName.empty()) Fail(*document_, offset, "'" + type.FullName() + "' takes no content.");
      auto built = BuildElement(child, nullptr, depth + 1);
      SetNamed(*object, type, contentName, Unboxed(built), false, child, offset);
    }
    for (; pushed > 0; --pushed) resources_.pop_back();

    if (element && document_->scope == XamlReader::Scope::Application) LookUpStyles(*element, type, traits);
    return object;
  }

  void SetNamed(Object& target, const Type& type, const std::string& name, Value value, bool isText,
                pugi::xml_node node, std::ptrdiff_t offset) {
    MemberTarget member = ResolveMember(type, name);
    if (!member.found || member.event) Fail(*document_, offset, "'" + name + "' is not a property of " + type.FullName() + ".");
    SetMember(target, type, name, member, std::move(value), isText, node, offset);
  }

  void SetAttribute(pugi::xml_node node, Object& target, const Type& type, std::string_view name, const char* text,
                    std::ptrdiff_t offset) {
    if (auto dot = name.find('.'); dot != std::string_view::npos) {
      Type owner = ResolveType(node, name.substr(0, dot));
      std::string property(name.substr(dot + 1));
      const DependencyProperty* attached = owner ? DependencyProperty::Find(owner, property) : nullptr;
      if (!attached) Fail(*document_, offset, "The attached property '" + std::string(name) + "' is unknown.");
      MemberTarget member;
      member.property = attached;
      member.valueType = attached->PropertyType();
      member.found = true;
      SetMember(target, type, std::string(name), member, Value(std::string(text)), true, node, offset);
      return;
    }
    MemberTarget member = ResolveMember(type, name);
    if (!member.found) Fail(*document_, offset, "The property '" + std::string(name) + "' is not a member of " + type.FullName() + ".");
    if (member.event) {
      ConnectEvent(target, name, *member.event, text, offset);
      return;
    }
    SetMember(target, type, std::string(name), member, Value(std::string(text)), true, node, offset);
  }

  void ConnectEvent(Object& source, std::string_view event, const XamlMembers::EventEntry& entry, const char* handler,
                    std::ptrdiff_t offset) {
    auto root = root_.lock();
    Type rootType = root ? Type::Of(*root) : Type();
    const Runtime::MethodInfo* method = nullptr;
    if (rootType && hasCodeBehind_)
      for (const auto* candidate : rootType.GetMethods(handler))
        if (candidate->ParameterTypes() == entry.parameters) method = candidate;
    if (!method)
      Fail(*document_, offset, "The handler '" + std::string(handler) + "' for '" + std::string(event) +
                                   "' is not a method of the code-behind with the event's signature.");
    entry.connect(source, root, *method);
  }

  void SetPropertyElement(pugi::xml_node node, Object& target, const Type& type, const std::string& name, int depth) {
    MemberTarget member = ResolveMember(type, name);
    if (!member.found || member.event) Fail(*document_, node.offset_debug(), "'" + name + "' is not a property of " + type.FullName() + ".");
    for (auto child : node.children()) {
      if (child.type() == pugi::node_pcdata) {
        if (!Runtime::Ascii::Trim(child.value()).empty())
          SetMember(target, type, name, member, Value(std::string(Runtime::Ascii::Trim(child.value()))), true, child, child.offset_debug());
        continue;
      }
      if (child.type() != pugi::node_element) continue;
      auto built = BuildElement(child, nullptr, depth + 1);
      SetMember(target, type, name, member, Unboxed(built), false, child, child.offset_debug());
    }
  }

  void AddToAttachedCollection(pugi::xml_node node, Object& target, const XamlMembers::Adder& adder, int depth) {
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      auto built = BuildElement(child, nullptr, depth + 1);
      try {
        adder(target, Unboxed(built));
      } catch (const XamlParseException&) {
        throw;
      } catch (const std::exception& error) {
        Fail(*document_, child.offset_debug(), std::string("The item cannot be added to '") + node.name() + "': " + error.what());
      }
    }
  }

  // ---- resources, styles and templates

  std::shared_ptr<ResourceDictionary> ReadDictionary(const std::string& address, std::ptrdiff_t offset) {
    try {
      auto document = ReadPackageDocument(address);
      Loader loader(document, std::make_shared<NameScope>());
      loader.hasCodeBehind_ = false;
      auto root = loader.LoadRoot(nullptr);
      auto dictionary = std::dynamic_pointer_cast<ResourceDictionary>(root);
      if (!dictionary) Fail(*document, 0, "The root is not a ResourceDictionary.");
      dictionary->Source(address);
      return dictionary;
    } catch (const XamlParseException&) {
      throw;
    } catch (const std::exception& error) {
      Fail(*document_, offset, error.what());
    }
  }

  void FillResources(pugi::xml_node node, FrameworkElement& element, int depth) {
    auto dictionary = element.Resources();
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) == "ResourceDictionary" && !child.attribute("x:Key")) {
        // <X.Resources><ResourceDictionary>…</ResourceDictionary></X.Resources>
        auto built = std::dynamic_pointer_cast<ResourceDictionary>(BuildElement(child, nullptr, depth + 1));
        element.Resources(built);
        dictionary = built;
        continue;
      }
      resources_.push_back(dictionary);
      AddToDictionary(child, *dictionary, depth + 1);
      resources_.pop_back();
    }
  }

  void AddToDictionary(pugi::xml_node child, ResourceDictionary& dictionary, int depth) {
    std::ptrdiff_t offset = child.offset_debug();
    std::string_view childName = child.name();
    if (childName.find('.') != std::string_view::npos) {
      if (childName.substr(childName.find('.') + 1) != "MergedDictionaries")
        Fail(*document_, offset, "'" + std::string(childName) + "' is not a property of a ResourceDictionary.");
      for (auto merged : child.children()) {
        if (merged.type() != pugi::node_element) continue;
        auto built = std::dynamic_pointer_cast<ResourceDictionary>(BuildElement(merged, nullptr, depth + 1));
        if (!built) Fail(*document_, merged.offset_debug(), "A merged dictionary must be a ResourceDictionary.");
        dictionary.MergedDictionaries().push_back(built);
      }
      return;
    }
    auto key = child.attribute("x:Key");
    // A named resource (a storyboard) is found by its name too.
    if (!key) key = child.attribute("x:Name");
    auto built = BuildElement(child, nullptr, depth);
    if (key) {
      dictionary.Insert(key.value(), Unboxed(built));
    } else if (auto style = std::dynamic_pointer_cast<Style>(built); style && style->TargetType()) {
      dictionary.InsertImplicit(style->TargetType(), Value(built));
    } else {
      Fail(*document_, offset, "A resource needs an x:Key.");
    }
  }

  void BuildStyle(pugi::xml_node node, Style& style) {
    for (auto attribute : node.attributes()) {
      std::string_view name = attribute.name();
      std::ptrdiff_t offset = AttributeOffset(node, attribute);
      if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "x:Key" || name == "x:Name") continue;
      if (name == "TargetType") {
        Type target = ResolveType(node, attribute.value());
        if (!target) Fail(*document_, offset, "The type '" + std::string(attribute.value()) + "' is unknown.");
        style.TargetType(target);
      } else if (name == "BasedOn") {
        Value base = ExtensionOrText(attribute.value(), node, offset);
        if (!base.Is<std::shared_ptr<Style>>()) Fail(*document_, offset, "BasedOn must name a Style.");
        try {
          style.BasedOn(base.As<std::shared_ptr<Style>>());
        } catch (const std::exception& error) {
          Fail(*document_, offset, error.what());
        }
      } else {
        Fail(*document_, offset, "The property '" + std::string(name) + "' is not a member of a Style.");
      }
    }
    styles_.push_back(&style);
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view childName = child.name();
      if (childName == "Style.Setters") {
        for (auto setter : child.children())
          if (setter.type() == pugi::node_element) AddSetter(setter, style);
        continue;
      }
      AddSetter(child, style);
    }
    styles_.pop_back();
  }

  void AddSetter(pugi::xml_node node, Style& style) {
    auto built = std::dynamic_pointer_cast<Setter>(BuildElement(node, nullptr, 1));
    if (!built) Fail(*document_, node.offset_debug(), "A style holds setters only.");
    style.Setters().push_back(built);
  }

  void BuildSetter(pugi::xml_node node, Setter& setter) {
    if (auto target = node.attribute("Target")) {
      BuildStateSetter(node, setter, target.value());
      return;
    }
    Style* style = styles_.empty() ? nullptr : styles_.back();
    Type target = style ? style->TargetType() : Type();
    auto property = node.attribute("Property");
    if (!property) Fail(*document_, node.offset_debug(), "A setter needs a Property.");
    std::ptrdiff_t propertyOffset = AttributeOffset(node, property);
    std::string_view name = property.value();
    const DependencyProperty* dependency = nullptr;
    if (auto dot = name.find('.'); dot != std::string_view::npos) {
      Type owner = ResolveType(node, name.substr(0, dot));
      dependency = owner ? DependencyProperty::Find(owner, name.substr(dot + 1)) : nullptr;
    } else if (target) {
      dependency = DependencyProperty::Find(target, name);
    }
    if (!dependency) Fail(*document_, propertyOffset, "The property '" + std::string(name) + "' is unknown for the style's target type.");
    setter.Property(dependency);
    MemberTarget member;
    member.property = dependency;
    member.valueType = dependency->PropertyType();
    member.found = true;
    if (auto value = node.attribute("Value")) {
      std::ptrdiff_t offset = AttributeOffset(node, value);
      Value converted = ConvertFor(member, value.value(), node, offset, std::string(name));
      setter.Value(std::move(converted));
    }
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || std::string_view(child.name()) != "Setter.Value") continue;
      for (auto inner : child.children())
        if (inner.type() == pugi::node_element) setter.Value(Unboxed(BuildElement(inner, nullptr, 2)));
    }
  }

  // A visual state's setter: its target element is looked up when the state applies, and a text
  // value is converted then, to the type of the property it reaches.
  void BuildStateSetter(pugi::xml_node node, Setter& setter, const char* target) {
    setter.Target(target);
    for (auto attribute : node.attributes()) {
      std::string_view name = attribute.name();
      std::ptrdiff_t offset = AttributeOffset(node, attribute);
      if (name == "Target" || name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
      if (name != "Value") Fail(*document_, offset, "'" + std::string(name) + "' is not a member of a Setter with a Target.");
      std::string text = attribute.value();
      if (IsExtension(text)) {
        Value value = ExtensionOrText(text, node, offset);
        if (value.Is<std::shared_ptr<Binding>>()) Fail(*document_, offset, "A setter's value cannot be a binding.");
        setter.Value(std::move(value));
      } else {
        setter.ValueFromMarkupText(text.substr(0, 2) == "{}" ? text.substr(2) : text);
      }
    }
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || std::string_view(child.name()) != "Setter.Value") continue;
      for (auto inner : child.children())
        if (inner.type() == pugi::node_element) setter.Value(Unboxed(BuildElement(inner, nullptr, 2)));
    }
  }

  // A text as a value of the member's type, extensions resolved (a binding is not allowed).
  Value ConvertFor(const MemberTarget& member, const std::string& text, pugi::xml_node node, std::ptrdiff_t offset,
                   const std::string& name) {
    if (IsExtension(text)) {
      Value value = ExtensionOrText(text, node, offset);
      if (value.Is<std::shared_ptr<Binding>>()) Fail(*document_, offset, "A setter's value cannot be a binding.");
      return value;
    }
    try {
      if (auto converted = XamlValueConverters::FromText(text, member.valueType, TypesAt(node))) return *converted;
    } catch (const std::exception& error) {
      Fail(*document_, offset, "The value \"" + text + "\" is not valid for '" + name + "': " + error.what());
    }
    Fail(*document_, offset, "'" + name + "' cannot be set from text.");
  }

  void BuildTemplate(pugi::xml_node node, Object& object, const Type& type) {
    auto& frameworkTemplate = dynamic_cast<FrameworkTemplate&>(object);
    for (auto attribute : node.attributes()) {
      std::string_view name = attribute.name();
      std::ptrdiff_t offset = AttributeOffset(node, attribute);
      if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "x:Key" || name == "x:Name") continue;
      if (name == "TargetType" || name == "DataType") {
        Type target = ResolveType(node, attribute.value());
        if (!target) Fail(*document_, offset, "The type '" + std::string(attribute.value()) + "' is unknown.");
        if (auto control = dynamic_cast<ControlTemplate*>(&object)) control->TargetType(target);
        continue;
      }
      Fail(*document_, offset, "The property '" + std::string(name) + "' is not a member of " + type.FullName() + ".");
    }
    pugi::xml_node content;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (content) Fail(*document_, child.offset_debug(), "A template holds one root element.");
      content = child;
    }
    if (!content) return;
    // Check the content once now, so that a bad template fails the file's load, not a later use.
    ValidateTree(content, 1);
    auto captured = std::make_shared<TemplateContent>();
    captured->document = document_;
    captured->node = content;
    captured->resources = resources_;
    frameworkTemplate.SetContent(std::move(captured));
  }

  void ValidateTree(pugi::xml_node node, int depth) const {
    if (depth > kMaxDepth) Fail(*document_, node.offset_debug(), "The markup is nested deeper than 256 levels.");
    std::string_view name = node.name();
    if (name.find('.') == std::string_view::npos) {
      auto colon = name.find(':');
      bool language = colon != std::string_view::npos && IsLanguagePrefix(node, name.substr(0, colon));
      if (!language && !ResolveType(node, name))
        Fail(*document_, node.offset_debug(), "The element '" + std::string(name) + "' is not a known type.");
    }
    for (auto child : node.children())
      if (child.type() == pugi::node_element) ValidateTree(child, depth + 1);
  }

  // The implicit style from the file's scopes, then the application's; the default style (for
  // controls) from the theme.
  void LookUpStyles(FrameworkElement& element, const Type& type, const TypeTraits& traits) {
    if (!element.ReadLocalValue(FrameworkElement::StyleProperty())) {
      std::optional<Value> found;
      for (auto scope = resources_.rbegin(); scope != resources_.rend() && !found; ++scope)
        found = (*scope)->TryLookupImplicit(type);
      if (!found && !ApplicationResources::IsLoadingCurrent()) {
        if (!application_) application_ = ApplicationResources::Current();
        found = application_->TryLookupImplicit(type);
      }
      if (found && found->Is<std::shared_ptr<Style>>()) element.Style(found->As<std::shared_ptr<Style>>());
    }
    if (traits.isControl) element.EnsureStyles();
  }

  void Finish(const std::shared_ptr<Object>& root) {
    auto* element = dynamic_cast<FrameworkElement*>(root.get());
    if (element && !inTemplate_) element->SetNameScope(names_);
    for (const auto& expression : pending_) {
      if (element && !inTemplate_) element->Bindings().Add(expression);
      expression->Activate();
    }
  }

 public:
  bool hasCodeBehind_ = false;

 private:
  std::shared_ptr<const MarkupDocument> document_;
  std::shared_ptr<NameScope> names_;
  std::weak_ptr<Object> root_;
  std::weak_ptr<FrameworkElement> templatedParent_;
  bool inTemplate_ = false;
  std::vector<std::shared_ptr<ResourceDictionary>> resources_;
  std::vector<Style*> styles_;
  std::vector<std::shared_ptr<BindingExpression>> pending_;
  std::shared_ptr<ResourceDictionary> application_;
};

}  // namespace

std::shared_ptr<Object> XamlReader::Load(std::string_view address) {
  AssertUiThread();
  auto document = ReadPackageDocument(address);
  Loader loader(document, std::make_shared<NameScope>());
  return loader.LoadRoot(nullptr);
}

void XamlReader::LoadComponent(Object& self, std::string_view address) {
  AssertUiThread();
  auto document = ReadPackageDocument(address);
  Loader loader(document, std::make_shared<NameScope>());
  loader.hasCodeBehind_ = true;
  loader.LoadRoot(&self);
}

std::shared_ptr<Object> XamlReader::LoadText(std::string_view text, std::string_view address, Scope scope) {
  auto document = Parse(std::string(text), address, scope);
  Loader loader(document, std::make_shared<NameScope>());
  return loader.LoadRoot(nullptr);
}

bool XamlReader::PackageFileExists(std::string_view address) {
  try {
    std::error_code error;
    return std::filesystem::is_regular_file(Storage::PathResolver::FromApplicationUri(address), error);
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<FrameworkElement> XamlReader::Instantiate(const TemplateContent& content,
                                                          const std::shared_ptr<FrameworkElement>& templatedParent,
                                                          const std::shared_ptr<NameScope>& names) {
  AssertUiThread();
  Loader loader(content.document, names ? names : std::make_shared<NameScope>());
  return loader.Instantiate(content, templatedParent);
}

const std::string& XamlReader::AddressOf(const TemplateContent& content) { return content.document->address; }

std::shared_ptr<Object> XamlReader::FindPart(const FrameworkElement& root, std::string_view name, const std::type_info&) {
  return root.NameScope() ? root.NameScope()->Find(name) : nullptr;
}

void XamlReader::ThrowBadPart(const FrameworkElement& root, std::string_view name, const std::type_info& type) {
  auto found = root.NameScope() ? root.NameScope()->Find(name) : nullptr;
  std::string message = found ? "The part '" + std::string(name) + "' is not a " + Type::NameOf(type) + "."
                              : "The part '" + std::string(name) + "' is missing.";
  auto where = root.NameScope() ? root.NameScope()->PositionOf(name) : NameScope::Position{};
  throw XamlParseException(root.BaseUri(), where.Line, where.Column, message);
}

}  // namespace Platform::UI
