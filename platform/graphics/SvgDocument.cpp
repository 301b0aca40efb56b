/*
 * Turns SVG text into a tree of SvgElements, searches that tree and hands it to the renderer.
 * LoadFromFile feeds Load, which feeds Parse; Parse checks size and element count before the XML
 * parser runs, then inspects the DOCTYPE and the root, and only then copies the wanted elements
 * into a document made by Create. Namespace scopes are chained alongside the walk to decide which
 * elements are SVG. Parsing and searching both use explicit stacks instead of recursion.
 */
#include "platform/graphics/SvgDocument.h"

#include <pugixml.hpp>

#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <istream>
#include <unordered_map>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/SvgRenderer.h"
#include "platform/graphics/detail/SvgSyntax.h"

namespace Platform::Graphics {
namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

[[noreturn]] void Refuse(std::int32_t code, const std::string& message) {
  throw GraphicsException(code, message);
}

void CheckViewport(SizeF viewport) {
  // Infinity satisfies the comparison with zero, hence the separate finite tests. A zero width or
  // height is accepted.
  if (!(viewport.width >= 0 && viewport.height >= 0) || !std::isfinite(viewport.width) ||
      !std::isfinite(viewport.height)) {
    Refuse(ErrorCode::InvalidArgument, "An SVG viewport must be finite and not negative");
  }
}

// Start tags bound the number of elements from above, so a flood of elements is refused before
// the XML parser builds a node for each.
std::size_t CountStartTags(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    // End tags, comments and declarations have no name start after the bracket, so
    // <svg><g></g></svg> counts 2. A tag written inside a comment or CDATA counts too, which can
    // only make the total too high.
    if (i + 1 < text.size() && detail::svg::IsNameStart(text[i + 1])) ++count;
  }
  return count;
}

// The namespaces in force at an element: what it declares itself, then what its ancestors do. Each
// element's attributes are read once, so a file with many attributes or many elements is read in
// time proportional to its size.
struct NamespaceScope {
  // Not owned: the scopes live in the deque that Parse keeps, and their views point into the
  // parsed XML, so neither may go before the walk ends.
  const NamespaceScope* parent = nullptr;
  // Set but empty for xmlns="", which differs from unset: it ends the search in Find, so an
  // unprefixed element there is not SVG.
  std::optional<std::string_view> defaultNamespace;
  std::unordered_map<std::string_view, std::string_view> prefixes;

  // The namespace that `prefix` (empty: the default one) has here; none when undeclared.
  std::optional<std::string_view> Find(std::string_view prefix) const {
    // The nearest declaration wins, so an inner element can rebind a prefix its ancestors use.
    for (const NamespaceScope* scope = this; scope; scope = scope->parent) {
      if (prefix.empty()) {
        if (scope->defaultNamespace) return scope->defaultNamespace;
      } else if (const auto found = scope->prefixes.find(prefix); found != scope->prefixes.end()) {
        return found->second;
      }
    }
    return std::nullopt;
  }
};

// The scope of `node`: `parent` itself when the node declares no namespace, else a new one kept
// in `scopes`.
const NamespaceScope* ScopeOf(pugi::xml_node node, const NamespaceScope* parent, std::deque<NamespaceScope>& scopes) {
  NamespaceScope* own = nullptr;
  for (const pugi::xml_attribute a : node.attributes()) {
    const std::string_view name = a.name();
    if (name != "xmlns" && !name.starts_with("xmlns:")) continue;
    // A deque keeps references to its elements valid when it grows at the end; a vector would
    // break the parent pointers of earlier scopes.
    if (!own) own = &scopes.emplace_back(NamespaceScope{parent, std::nullopt, {}});
    if (name == "xmlns") {
      // The first of repeated declarations counts, as emplace does for prefixes below.
      if (!own->defaultNamespace) own->defaultNamespace = a.value();
    } else {
      // Skips the six characters of "xmlns:", so "xmlns:a" declares the prefix "a".
      own->prefixes.emplace(name.substr(6), a.value());
    }
  }
  return own ? own : parent;
}

// The element's name when it is an SVG element; none for other namespaces. Files that declare
// no namespace at all are taken as SVG.
std::optional<std::string_view> SvgName(pugi::xml_node node, const NamespaceScope& scope) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
  const auto ns = scope.Find(prefix);
  // A name with a known namespace must match SVG's. Without one, an unprefixed name passes and a
  // prefixed one fails: a bare "rect" is taken in a file that declares nothing, but "a:rect" is
  // not.
  if (ns ? *ns != kSvgNamespace : !prefix.empty()) return std::nullopt;
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsDescriptive(std::string_view name) {
  return name == "title" || name == "desc" || name == "metadata";
}

}  // namespace

SvgDocument::SvgDocument(SizeF viewport) : viewport_(viewport) {}

std::shared_ptr<SvgDocument> SvgDocument::Create(SizeF viewport) {
  CheckViewport(viewport);
  auto document = std::shared_ptr<SvgDocument>(new SvgDocument(viewport));
  // The root is made here and not in the constructor because it needs a weak pointer to the
  // document, which exists only once a shared_ptr owns it.
  document->root_ = std::shared_ptr<SvgElement>(new SvgElement(document, "svg"));
  return document;
}

std::shared_ptr<SvgDocument> SvgDocument::Parse(std::string_view text, SizeF viewport) {
  CheckViewport(viewport);
  if (text.size() > SvgLimits::InputBytes) {
    Refuse(ErrorCode::MaximumSizeExceeded, "The SVG document is larger than " +
                                               std::to_string(SvgLimits::InputBytes) + " bytes");
  }
  if (CountStartTags(text) > SvgLimits::Elements) {
    Refuse(ErrorCode::MaximumSizeExceeded, "The SVG document has more than " +
                                               std::to_string(SvgLimits::Elements) + " elements");
  }
  // Must outlive the walk: the names, attributes and namespaces below are views into it. The
  // elements store their own strings, so the finished document does not depend on it.
  pugi::xml_document xml;
  // Entities are never expanded (only the five of XML and character references are); the
  // DOCTYPE is kept only to be inspected.
  const pugi::xml_parse_result parsed =
      xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
  if (!parsed) {
    Refuse(ErrorCode::InvalidArgument, std::string("The SVG document is not well-formed XML: ") +
                                           parsed.description() + " at byte " +
                                           std::to_string(parsed.offset));
  }
  for (const pugi::xml_node node : xml.children()) {
    if (node.type() == pugi::node_doctype && std::string_view(node.value()).find("<!ENTITY") != std::string_view::npos) {
      Refuse(ErrorCode::InvalidArgument, "The SVG document declares entities, which are refused");
    }
  }
  const pugi::xml_node top = xml.document_element();
  std::deque<NamespaceScope> scopes;
  // The empty outermost scope gives the chain an end, so topScope is a valid pointer even when the
  // root declares no namespace.
  const NamespaceScope* topScope = ScopeOf(top, &scopes.emplace_back(), scopes);
  if (SvgName(top, *topScope) != std::optional<std::string_view>("svg")) {
    Refuse(ErrorCode::InvalidArgument, "The document's root element is not svg");
  }

  auto document = Create(viewport);
  struct Pending {
    pugi::xml_node node;
    SvgElement* element;
    std::size_t depth;
    const NamespaceScope* scope;
  };
  // The raw element pointers stay valid because the document owns the root and each parent owns
  // its children before they are pushed. The root has depth 0.
  std::vector<Pending> stack{{top, document->root_.get(), 0, topScope}};
  std::vector<std::pair<std::string_view, std::string_view>> attributes;
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    attributes.clear();
    for (const pugi::xml_attribute a : p.node.attributes()) attributes.emplace_back(a.name(), a.value());
    p.element->LoadAttributes(attributes);
    std::vector<Pending> children;
    for (const pugi::xml_node child : p.node.children()) {
      if (child.type() != pugi::node_element) continue;
      const NamespaceScope* scope = ScopeOf(child, p.scope, scopes);
      const auto name = SvgName(child, *scope);
      // A skipped element is not pushed, so its whole subtree goes with it, SVG elements inside a
      // foreign one included.
      if (!name || IsDescriptive(*name)) continue;
      // With a limit of 256, a parent at depth 255 may have children and one at 256 may not.
      if (p.depth + 1 > SvgLimits::Depth) {
        Refuse(ErrorCode::MaximumSizeExceeded, "The SVG document nests elements deeper than " +
                                                   std::to_string(SvgLimits::Depth) + " levels");
      }
      auto element = std::shared_ptr<SvgElement>(new SvgElement(document, std::string(*name)));
      element->parent_ = std::static_pointer_cast<SvgElement>(p.element->shared_from_this());
      p.element->children_.push_back(element);
      children.push_back({child, element.get(), p.depth + 1, scope});
    }
    // Reversed so that the first child is popped next and the walk runs in document order. The
    // order within children_ is already fixed by the push_back above.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return document;
}

std::shared_ptr<SvgDocument> SvgDocument::Load(std::istream& input, SizeF viewport) {
  std::string text;
  char buffer[1 << 16];
  // The last, short read sets the fail state but still delivers bytes, so gcount decides: 70,000
  // bytes arrive as 65,536, then 4,464, then a read of 0 that ends the loop.
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(input.gcount()));
    // Checked after each block, so an endless stream is refused at most one buffer past the limit
    // instead of filling memory.
    if (text.size() > SvgLimits::InputBytes) {
      Refuse(ErrorCode::MaximumSizeExceeded, "The SVG document is larger than " +
                                                 std::to_string(SvgLimits::InputBytes) + " bytes");
    }
  }
  // Reaching the end also sets the fail bit, so only bad tells a real read error from a normal
  // finish.
  if (input.bad()) Refuse(ErrorCode::Fail, "The SVG document could not be read");
  return Parse(text, viewport);
}

std::shared_ptr<SvgDocument> SvgDocument::LoadFromFile(const std::filesystem::path& path, SizeF viewport) {
  std::ifstream input(path, std::ios::binary);
  if (!input) Refuse(ErrorCode::FileNotFound, "Cannot open the SVG file " + path.string());
  return Load(input, viewport);
}

void SvgDocument::ViewportSize(SizeF value) {
  CheckViewport(value);
  viewport_ = value;
}

std::shared_ptr<SvgElement> SvgDocument::FindElementById(std::string_view id) const {
  // Points at the shared_ptrs inside the tree rather than copying them, which holds as long as the
  // tree is not edited during the search.
  std::vector<const std::shared_ptr<SvgElement>*> stack{&root_};
  while (!stack.empty()) {
    const std::shared_ptr<SvgElement>& e = *stack.back();
    stack.pop_back();
    // An element without an id compares unequal to every text, so searching for an empty id does
    // not find it.
    if (e->GetString("id") == id) return e;
    const auto& children = e->Children();
    // Pushed last to first, so the first child and its subtree are searched before its siblings;
    // with duplicate ids this decides which one is found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&*it);
  }
  return nullptr;
}

void SvgDocument::Draw(DeviceContext& context) const {
  detail::svg::Renderer renderer(context, *this);
  renderer.Draw();
}

}  // namespace Platform::Graphics
