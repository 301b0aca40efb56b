#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgPathData.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

class SvgDocument;

// One element of an SVG document: its tag, its attributes and its children. Attributes are kept
// as SVG text; the typed accessors read and write that text in SVG's syntax with the invariant
// culture. An element belongs to the document that made it and moves only within that document;
// a removed element stays valid and can be inserted again. One thread at a time.
class SvgElement final : public Runtime::Object {
 public:
  const std::string& TagName() const { return tagName_; }
  // None once the document is gone.
  std::shared_ptr<SvgDocument> Document() const { return document_.lock(); }
  std::shared_ptr<SvgElement> Parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<SvgElement>>& Children() const { return children_; }
  std::shared_ptr<SvgElement> FirstChild() const;
  std::shared_ptr<SvgElement> LastChild() const;
  std::shared_ptr<SvgElement> NextSibling() const;
  std::shared_ptr<SvgElement> PreviousSibling() const;

  // A new element ("path", "polygon", "rect", "clipPath", …) appended as the last child.
  std::shared_ptr<SvgElement> CreateChild(std::string_view tagName);
  // Moves `child` before `reference`, a child of this element, or to the end when `reference`
  // is none. `child` must come from this document and must not contain this element.
  void InsertChildBefore(const std::shared_ptr<SvgElement>& child,
                         const std::shared_ptr<SvgElement>& reference);
  void AppendChild(const std::shared_ptr<SvgElement>& child) { InsertChildBefore(child, nullptr); }
  // Detaches `child`, which must be a child of this element.
  void RemoveChild(const std::shared_ptr<SvgElement>& child);

  bool HasAttribute(std::string_view name) const;
  void RemoveAttribute(std::string_view name);
  // Names and texts in document order.
  const std::vector<std::pair<std::string, std::string>>& Attributes() const { return attributes_; }

  std::optional<std::string> GetString(std::string_view name) const;
  void SetString(std::string_view name, std::string_view value);
  // A plain number; none when absent or anything else, so "24px" and "50%" give none.
  std::optional<float> GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // A colour value; none when absent or not a colour ("none", "url(#a)").
  std::optional<ColorF> GetColor(std::string_view name) const;
  // Channels are clamped to 0–1; alpha below 1 is kept.
  void SetColor(std::string_view name, const ColorF& value);
  // The points before the first error; none when absent.
  std::optional<std::vector<PointF>> GetPoints(std::string_view name) const;
  void SetPoints(std::string_view name, std::span<const PointF> points);
  // The data before the first error; none when absent.
  std::optional<SvgPathData> GetPathData(std::string_view name) const;
  void SetPathData(std::string_view name, const SvgPathData& data);
  // The transform list as one matrix; none when absent or malformed.
  std::optional<Matrix3x2> GetMatrix(std::string_view name) const;
  void SetMatrix(std::string_view name, const Matrix3x2& value);

 private:
  friend class SvgDocument;
  SvgElement(std::weak_ptr<SvgDocument> document, std::string tagName);
  // The attributes of a loaded element in document order; a repeated name keeps its first value.
  // Linear in their number, however many a file holds.
  void LoadAttributes(std::span<const std::pair<std::string_view, std::string_view>> attributes);
  bool SameDocument(const SvgElement& other) const;
  std::size_t IndexOf(const SvgElement& child) const;

  std::weak_ptr<SvgDocument> document_;
  std::string tagName_;
  std::weak_ptr<SvgElement> parent_;
  std::vector<std::shared_ptr<SvgElement>> children_;
  std::vector<std::pair<std::string, std::string>> attributes_;
};

}  // namespace Platform::Graphics
