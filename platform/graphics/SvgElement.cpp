/*
 * Keeps one node of the SVG tree and its attributes. Children are owned through shared pointers
 * while the links to the parent and the document are weak, so the tree forms no ownership cycle,
 * and tree edits update children_ and parent_ together. Typed getters parse what GetString
 * returns, and typed setters format their value and store it through SetString, so the text is the
 * only state and nothing parsed is cached.
 */
#include "platform/graphics/SvgElement.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/SvgLimits.h"
#include "platform/graphics/detail/SvgSyntax.h"

namespace Platform::Graphics {
namespace {

[[noreturn]] void InvalidSvg(const char* message) {
  throw GraphicsException(ErrorCode::InvalidArgument, message);
}

void CheckName(std::string_view name) {
  if (!detail::svg::IsName(name)) InvalidSvg("Not a valid SVG name");
}

// Levels below the element, itself at 0; bounded by the depth limit, which every tree keeps.
std::size_t Height(const SvgElement& element) {
  // A leaf has height 0, and an element whose only child is a leaf has height 1.
  std::size_t height = 0;
  for (const auto& child : element.Children()) height = std::max(height, Height(*child) + 1);
  return height;
}

std::size_t Depth(const SvgElement& element) {
  std::size_t depth = 0;
  // The root has depth 0, and so has a detached element, as it has no parent.
  for (auto p = element.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

}  // namespace

SvgElement::SvgElement(std::weak_ptr<SvgDocument> document, std::string tagName)
    : document_(std::move(document)), tagName_(std::move(tagName)) {}

std::shared_ptr<SvgElement> SvgElement::FirstChild() const {
  return children_.empty() ? nullptr : children_.front();
}

std::shared_ptr<SvgElement> SvgElement::LastChild() const {
  return children_.empty() ? nullptr : children_.back();
}

std::shared_ptr<SvgElement> SvgElement::NextSibling() const {
  const auto parent = Parent();
  if (!parent) return nullptr;
  const std::size_t i = parent->IndexOf(*this);
  return i + 1 < parent->children_.size() ? parent->children_[i + 1] : nullptr;
}

std::shared_ptr<SvgElement> SvgElement::PreviousSibling() const {
  const auto parent = Parent();
  if (!parent) return nullptr;
  const std::size_t i = parent->IndexOf(*this);
  return i > 0 ? parent->children_[i - 1] : nullptr;
}

std::size_t SvgElement::IndexOf(const SvgElement& child) const {
  // Gives children_.size() when the element is not found, so callers that index or erase with the
  // result must first know that it is a child.
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [&](const auto& c) { return c.get() == &child; });
  return static_cast<std::size_t>(it - children_.begin());
}

bool SvgElement::SameDocument(const SvgElement& other) const {
  // Compares which document the weak pointers share, not whether it is alive. Comparing locked
  // pointers would make elements of two destroyed documents look alike, since both would be null.
  return !document_.owner_before(other.document_) && !other.document_.owner_before(document_);
}

std::shared_ptr<SvgElement> SvgElement::CreateChild(std::string_view tagName) {
  CheckName(tagName);
  if (Depth(*this) + 1 > SvgLimits::Depth) {
    throw GraphicsException(ErrorCode::MaximumSizeExceeded, "The SVG tree would be too deep");
  }
  auto child = std::shared_ptr<SvgElement>(new SvgElement(document_, std::string(tagName)));
  child->parent_ = std::static_pointer_cast<SvgElement>(shared_from_this());
  children_.push_back(child);
  return child;
}

void SvgElement::InsertChildBefore(const std::shared_ptr<SvgElement>& child,
                                   const std::shared_ptr<SvgElement>& reference) {
  if (!child) InvalidSvg("No element to insert");
  if (!SameDocument(*child)) InvalidSvg("The element belongs to another SVG document");
  // Starts at this element itself and climbs to the top. Putting an ancestor below its own
  // descendant would close a loop of owning pointers that no root reaches.
  for (const SvgElement* a = this; a; a = a->parent_.lock().get()) {
    if (a == child.get()) InvalidSvg("An element cannot be inserted into itself");
  }
  if (reference && reference->Parent().get() != this) InvalidSvg("The reference is not a child");
  // The child already stands where it is wanted. Going on would detach it and then look for the
  // reference among children that no longer hold it.
  if (child == reference) return;
  // Counts the deepest element of the moved subtree: at depth 200 a child of height 55 lands at
  // 200 + 1 + 55 = 256 and fits, while height 56 is refused. Checked before detaching, so a
  // refused move leaves the tree unchanged.
  if (Depth(*this) + 1 + Height(*child) > SvgLimits::Depth) {
    throw GraphicsException(ErrorCode::MaximumSizeExceeded, "The SVG tree would be too deep");
  }
  if (const auto oldParent = child->Parent()) {
    oldParent->children_.erase(oldParent->children_.begin() + static_cast<std::ptrdiff_t>(oldParent->IndexOf(*child)));
  }
  // Looked up after the removal, because that shifts positions when both share this parent: moving
  // A before C in A, B, C leaves B, C, where C is at 1 and no longer at 2.
  const auto at = reference ? children_.begin() + static_cast<std::ptrdiff_t>(IndexOf(*reference))
                            : children_.end();
  children_.insert(at, child);
  child->parent_ = std::static_pointer_cast<SvgElement>(shared_from_this());
}

void SvgElement::RemoveChild(const std::shared_ptr<SvgElement>& child) {
  if (!child || child->Parent().get() != this) InvalidSvg("The element is not a child");
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(IndexOf(*child)));
  child->parent_.reset();
}

bool SvgElement::HasAttribute(std::string_view name) const { return GetString(name).has_value(); }

void SvgElement::RemoveAttribute(std::string_view name) {
  // An absent name is no error and changes nothing.
  std::erase_if(attributes_, [&](const auto& a) { return a.first == name; });
}

std::optional<std::string> SvgElement::GetString(std::string_view name) const {
  for (const auto& [key, value] : attributes_) {
    // Returns a copy, so the text stays usable after later edits of the attributes.
    if (key == name) return value;
  }
  return std::nullopt;
}

void SvgElement::SetString(std::string_view name, std::string_view value) {
  CheckName(name);
  for (auto& [key, text] : attributes_) {
    if (key == name) {
      // Replaced in place, so an existing attribute keeps its position in document order; a new
      // one goes to the end.
      text = value;
      return;
    }
  }
  attributes_.emplace_back(name, value);
}

void SvgElement::LoadAttributes(std::span<const std::pair<std::string_view, std::string_view>> attributes) {
  // Reserved first: the names kept in `seen` must not move.
  attributes_.reserve(attributes_.size() + attributes.size());
  std::unordered_set<std::string_view> seen;
  seen.reserve(attributes.size() + attributes_.size());
  for (const auto& [name, value] : attributes_) seen.insert(name);
  // The insertion fails for a name already seen, so x="1" followed by x="2" keeps 1. Going through
  // SetString would let the last value win and scan the list each time, about 500,000 comparisons
  // for 1,000 distinct names.
  for (const auto& [name, value] : attributes)
    if (seen.insert(name).second) attributes_.emplace_back(name, value);
}

std::optional<float> SvgElement::GetFloat(std::string_view name) const {
  const auto text = GetString(name);
  return text ? detail::svg::ParseNumber(*text) : std::nullopt;
}

void SvgElement::SetFloat(std::string_view name, float value) {
  // Refused before anything is stored, so the old attribute text survives a bad value.
  if (!std::isfinite(value)) InvalidSvg("An SVG number must be finite");
  SetString(name, detail::svg::FormatNumber(value));
}

std::optional<ColorF> SvgElement::GetColor(std::string_view name) const {
  const auto text = GetString(name);
  return text ? detail::svg::ParseColor(*text) : std::nullopt;
}

void SvgElement::SetColor(std::string_view name, const ColorF& value) {
  SetString(name, detail::svg::FormatColor(value));
}

std::optional<std::vector<PointF>> SvgElement::GetPoints(std::string_view name) const {
  const auto text = GetString(name);
  if (!text) return std::nullopt;
  // Malformed text still gives a list, possibly an empty one; only an absent attribute gives none.
  return detail::svg::ParsePoints(*text).points;
}

void SvgElement::SetPoints(std::string_view name, std::span<const PointF> points) {
  // The whole list is checked before it is formatted, so one bad point leaves the attribute as it
  // was.
  for (const PointF& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) InvalidSvg("An SVG point must be finite");
  }
  SetString(name, detail::svg::FormatPoints(points));
}

std::optional<SvgPathData> SvgElement::GetPathData(std::string_view name) const {
  const auto text = GetString(name);
  if (!text) return std::nullopt;
  return SvgPathData::Parse(*text);
}

void SvgElement::SetPathData(std::string_view name, const SvgPathData& data) {
  SetString(name, data.ToString());
}

std::optional<Matrix3x2> SvgElement::GetMatrix(std::string_view name) const {
  const auto text = GetString(name);
  return text ? detail::svg::ParseTransform(*text) : std::nullopt;
}

void SvgElement::SetMatrix(std::string_view name, const Matrix3x2& value) {
  if (!value.IsFinite()) InvalidSvg("An SVG matrix must be finite");
  SetString(name, detail::svg::FormatMatrix(value));
}

}  // namespace Platform::Graphics
