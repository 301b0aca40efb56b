/*
 * Loads markup by pairing a parsed document with an ElementBuilder and a fresh name scope, then
 * letting the builder make the root or fill an existing one. Documents come from the cache for
 * addresses, from the parser for built-in text, and from the template itself for template content.
 * The name scope filled on the way later answers the lookups of named parts.
 */
#include "platform/ui/markup/XamlReader.h"

#include <filesystem>

#include "platform/runtime/Type.h"
#include "platform/storage/PathResolver.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/ElementBuilder.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupDocumentCache.h"
#include "platform/ui/markup/TemplateContent.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Type;

XamlParseException::XamlParseException(std::string file, int line, int column, const std::string& message)
    : Runtime::Exception(file + "(" + std::to_string(line) + "," + std::to_string(column) + "): " + message),
      file_(std::move(file)),
      line_(line),
      column_(column) {}

namespace {

// A thread counts as the user-interface thread when it has a dispatcher.
void AssertUiThread() {
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher)
    throw Runtime::InvalidOperationException("Markup is loaded on the user-interface thread only.");
}

}  // namespace

std::shared_ptr<Object> XamlReader::Load(std::string_view address) {
  AssertUiThread();
  auto document = MarkupDocumentCache::Read(address);
  ElementBuilder loader(document, std::make_shared<NameScope>(), ElementBuilder::CodeBehind::None);
  return loader.LoadRoot(nullptr, 0);
}

// Passes self as the root, so the builder fills that object and nothing is returned.
void XamlReader::LoadComponent(Object& self, std::string_view address) {
  AssertUiThread();
  auto document = MarkupDocumentCache::Read(address);
  ElementBuilder loader(document, std::make_shared<NameScope>(), ElementBuilder::CodeBehind::Present);
  loader.LoadRoot(&self, 0);
}

// Parses the text on each call instead of asking MarkupDocumentCache.
std::shared_ptr<Object> XamlReader::LoadText(std::string_view text, std::string_view address, Scope scope) {
  auto document = MarkupDocument::Parse(std::string(text), address, scope);
  ElementBuilder loader(document, std::make_shared<NameScope>(), ElementBuilder::CodeBehind::None);
  return loader.LoadRoot(nullptr, 0);
}

bool XamlReader::PackageFileExists(std::string_view address) {
  try {
    std::error_code error;
    // The error_code overload reports file system errors as false; the catch covers addresses that
    // the resolver refuses by throwing.
    return std::filesystem::is_regular_file(Storage::PathResolver::FromApplicationUri(address), error);
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<FrameworkElement> XamlReader::Instantiate(const TemplateContent& content,
                                                          const std::shared_ptr<FrameworkElement>& templatedParent,
                                                          const std::shared_ptr<NameScope>& names) {
  AssertUiThread();
  // Without a scope from the caller, each instantiation gets its own, so the names in one copy do
  // not meet those in another.
  ElementBuilder loader(content.document, names ? names : std::make_shared<NameScope>(), ElementBuilder::CodeBehind::None);
  return loader.Instantiate(content, templatedParent);
}

const std::string& XamlReader::AddressOf(const TemplateContent& content) { return content.document->Address(); }

// Ignores the type: GetPart does the cast, and a null from either step leads to ThrowBadPart.
std::shared_ptr<Object> XamlReader::FindPart(const FrameworkElement& root, std::string_view name, const std::type_info&) {
  return root.NameScope() ? root.NameScope()->Find(name) : nullptr;
}

void XamlReader::ThrowBadPart(const FrameworkElement& root, std::string_view name, const std::type_info& type) {
  // Looks the name up again because GetPart sees null both for a missing part and for one of
  // another type, and the message must tell them apart.
  auto found = root.NameScope() ? root.NameScope()->Find(name) : nullptr;
  std::string message = found ? "The part '" + std::string(name) + "' is not a " + Type::NameOf(type) + "."
                              : "The part '" + std::string(name) + "' is missing.";
  auto where = root.NameScope() ? root.NameScope()->PositionOf(name) : NameScope::Position{};
  throw XamlParseException(root.BaseUri(), where.Line, where.Column, message);
}

}  // namespace Platform::UI
