#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Type.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

// One parsed markup file, shared by the loads of it and by the templates it declares: its text,
// its XML, where each offset lies, and what its element names mean. Every fault found in it is
// reported through Fail, with the file, line and column. Part of XamlReader.
class MarkupDocument {
 public:
  static constexpr std::size_t MaxFileSize = 4 * 1024 * 1024;
  static constexpr int MaxDepth = 256;

  // Fails with XamlParseException when the text is too large, not well-formed XML, declares a
  // document type or has no root element.
  static std::shared_ptr<MarkupDocument> Parse(std::string text, std::string_view address, XamlReader::Scope scope);

  const std::string& Address() const noexcept { return address_; }
  const std::string& Text() const noexcept { return text_; }
  XamlReader::Scope Scope() const noexcept { return scope_; }
  pugi::xml_node Root() const { return xml_.document_element(); }

  // Line and column (from 1) of an offset in the text.
  std::pair<int, int> Position(std::ptrdiff_t offset) const;
  [[noreturn]] void Fail(std::ptrdiff_t offset, const std::string& message) const;
  // Where an attribute's name starts in the text.
  std::ptrdiff_t AttributeOffset(pugi::xml_node node, pugi::xml_attribute attribute) const;

  bool IsLanguagePrefix(pugi::xml_node node, std::string_view prefix) const;
  // "local:Foo" or "Foo" (Platform::UI) as a registered type; no type when unknown.
  Runtime::Type ResolveType(pugi::xml_node node, std::string_view qualified) const;
  XamlValueConverters::TypeResolver TypesAt(pugi::xml_node node) const;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
  };

  std::string NamespaceOf(pugi::xml_node node, std::string_view prefix) const;
  Runtime::Type ResolveTypeAt(pugi::xml_node node, std::string_view qualified) const;

  std::string address_;
  std::string text_;
  pugi::xml_document xml_;
  std::vector<std::size_t> lineStarts_;
  XamlReader::Scope scope_ = XamlReader::Scope::Application;
  // With prefixes declared on the root only, a qualified name means one type in the whole file.
  bool nestedNamespaces_ = false;
  mutable std::mutex typesMutex_;
  mutable std::unordered_map<std::string, Runtime::Type, NameHash, std::equal_to<>> types_;
};

}  // namespace Platform::UI
