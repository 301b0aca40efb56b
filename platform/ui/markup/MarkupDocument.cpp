/*
 * Parses markup text into an XML tree, keeps the source beside it so a fault can be placed at a
 * line and column, and resolves qualified names to registered types. Parse fills the address, text
 * and line starts before its first check, because Fail and Position read them. A type name goes
 * from ResolveType to ResolveTypeAt, which gets the prefix's namespace from NamespaceOf and builds
 * the full type name from it.
 */
#include "platform/ui/markup/MarkupDocument.h"

#include <algorithm>
#include <cstring>

namespace Platform::UI {

using Runtime::Type;

namespace {

constexpr std::string_view kXamlLanguage = "http://schemas.microsoft.com/winfx/2006/xaml";

}  // namespace

std::shared_ptr<MarkupDocument> MarkupDocument::Parse(std::string text, std::string_view address, XamlReader::Scope scope) {
  auto document = std::make_shared<MarkupDocument>();
  document->address_ = std::string(address);
  document->text_ = std::move(text);
  document->scope_ = scope;
  document->lineStarts_.push_back(0);
  // The starts are added in ascending order, which the binary search in Position depends on.
  for (std::size_t i = 0; i < document->text_.size(); ++i)
    if (document->text_[i] == '\n') document->lineStarts_.push_back(i + 1);
  if (document->text_.size() > MaxFileSize) document->Fail(0, "The file is larger than 4 MiB.");
  // Document types are kept only to be refused; nothing in them is ever processed.
  auto result = document->xml_.load_buffer(document->text_.data(), document->text_.size(),
                                            pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!result) document->Fail(result.offset, std::string("The markup is not well-formed XML: ") + result.description());
  for (auto node : document->xml_.children())
    if (node.type() == pugi::node_doctype) document->Fail(node.offset_debug(), "A document-type declaration is not allowed.");
  if (!document->xml_.document_element()) document->Fail(0, "The markup has no root element.");
  // Stops at the first xmlns attribute below the root. traverse does not visit the node it starts
  // from, so the root's own declarations do not count.
  struct FindDeclarations : pugi::xml_tree_walker {
    bool found = false;
    bool for_each(pugi::xml_node& node) override {
      for (auto attribute : node.attributes())
        if (std::string_view(attribute.name()).rfind("xmlns", 0) == 0) found = true;
      return !found;
    }
  } walker;
  document->xml_.document_element().traverse(walker);
  document->nestedNamespaces_ = walker.found;
  return document;
}

std::pair<int, int> MarkupDocument::Position(std::ptrdiff_t offset) const {
  if (offset < 0) return {0, 0};
  auto at = static_cast<std::size_t>(offset);
  auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) - lineStarts_.begin();
  return {static_cast<int>(line), static_cast<int>(at - lineStarts_[static_cast<std::size_t>(line) - 1] + 1)};
}

void MarkupDocument::Fail(std::ptrdiff_t offset, const std::string& message) const {
  // An element's offset is its name's; the position shown is its "<".
  if (offset > 0 && static_cast<std::size_t>(offset) <= text_.size() && text_[static_cast<std::size_t>(offset) - 1] == '<')
    --offset;
  auto [line, column] = Position(offset);
  throw XamlParseException(address_, line, column, message);
}

// In "<Grid Width=" the names lie at 1 and 6, so the distance 5 is added to 1.
std::ptrdiff_t MarkupDocument::AttributeOffset(pugi::xml_node node, pugi::xml_attribute attribute) const {
  std::ptrdiff_t start = node.offset_debug();
  if (start < 0) return start;
  // Names stay where the parser found them, so the distance between two is the one in the text.
  std::ptrdiff_t distance = attribute.name() - node.name();
  // The text must hold the name at that place; otherwise it is searched for from the element on,
  // and failing that the element's own offset is returned.
  if (distance > 0 && static_cast<std::size_t>(start + distance) < text_.size() &&
      text_.compare(static_cast<std::size_t>(start + distance), std::strlen(attribute.name()), attribute.name()) == 0)
    return start + distance;
  auto at = text_.find(attribute.name(), static_cast<std::size_t>(start));
  return at == std::string::npos ? start : static_cast<std::ptrdiff_t>(at);
}

// The nearest declaration wins, going from the node up to the root. An undeclared "x" still means
// the XAML language; other undeclared prefixes give "\x01", for which ResolveTypeAt returns no
// type.
std::string MarkupDocument::NamespaceOf(pugi::xml_node node, std::string_view prefix) const {
  std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  for (auto at = node; at; at = at.parent())
    if (auto declared = at.attribute(attribute.c_str())) return declared.value();
  if (prefix == "x") return std::string(kXamlLanguage);
  return prefix.empty() ? std::string() : std::string("\x01");
}

bool MarkupDocument::IsLanguagePrefix(pugi::xml_node node, std::string_view prefix) const {
  return !prefix.empty() && NamespaceOf(node, prefix) == kXamlLanguage;
}

// The cache is keyed by the name as written, so it is skipped when an element below the root
// declares a namespace. Names that resolve to nothing are not stored and are looked up again.
Type MarkupDocument::ResolveType(pugi::xml_node node, std::string_view qualified) const {
  if (!nestedNamespaces_) {
    {
      std::lock_guard lock(typesMutex_);
      if (auto found = types_.find(qualified); found != types_.end()) return found->second;
    }
    Type type = ResolveTypeAt(node, qualified);
    if (type) {
      std::lock_guard lock(typesMutex_);
      types_.emplace(std::string(qualified), type);
    }
    return type;
  }
  return ResolveTypeAt(node, qualified);
}

Type MarkupDocument::ResolveTypeAt(pugi::xml_node node, std::string_view qualified) const {
  std::string_view prefix, local = qualified;
  if (auto colon = qualified.find(':'); colon != std::string_view::npos) {
    prefix = qualified.substr(0, colon);
    local = qualified.substr(colon + 1);
  }
  std::string space = NamespaceOf(node, prefix);
  std::string full;
  // Under "using:My.App" the name "local:Foo" becomes "My::App::Foo"; at + 2 steps past the
  // inserted "::".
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

// The resolver keeps a plain pointer to the document, so it must not outlive it.
XamlValueConverters::TypeResolver MarkupDocument::TypesAt(pugi::xml_node node) const {
  return [this, node](std::string_view name) { return ResolveType(node, name); };
}

}  // namespace Platform::UI
