#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Lumiva::EditorStartedContext::Contexts {

// The bag of initial values that comes with a resource: text keys, compared exactly, to values kept
// in the type they were stored with. Enumeration gives the pairs in the order their keys were
// first stored. Numbers in texts are read and written in the invariant culture: the template
// parser writes them, and a user's culture must not change what a sprite reads back.
class ResourceSettings : public Platform::Runtime::Object {
 public:
  using Key = std::optional<std::string>;
  using Pair = std::pair<std::string, Platform::Runtime::Value>;

  // The well-known keys; each is its own name.
  static constexpr char Opacity[] = "Opacity";
  static constexpr char Fade[] = "Fade";
  static constexpr char Hue[] = "Hue";
  static constexpr char Blur[] = "Blur";
  static constexpr char ShadowBlur[] = "ShadowBlur";
  static constexpr char Shadow[] = "Shadow";
  static constexpr char ShadowOpacity[] = "ShadowOpacity";
  static constexpr char ShadowColor[] = "ShadowColor";
  static constexpr char ShadowOffset[] = "ShadowOffset";
  static constexpr char BW[] = "BW";
  static constexpr char Vignette[] = "Vignette";
  static constexpr char Colorize[] = "Colorize";
  static constexpr char Sharpen[] = "Sharpen";
  static constexpr char Hardness[] = "Hardness";
  static constexpr char Highlights[] = "Highlights";
  static constexpr char Contrast[] = "Contrast";
  static constexpr char Temperature[] = "Temperature";
  static constexpr char Tint[] = "Tint";
  static constexpr char Thickness[] = "Thickness";
  static constexpr char BlendingMode[] = "BlendingMode";
  static constexpr char Size[] = "Size";
  static constexpr char CanvasInitialSize[] = "CanvasInitialSize";
  static constexpr char BrushSize[] = "BrushSize";
  static constexpr char BrushSpacing[] = "BrushSpacing";
  static constexpr char BrushAngle[] = "BrushAngle";
  static constexpr char Width[] = "Width";
  static constexpr char ShapeBorderWidth[] = "ShapeBorderWidth";
  static constexpr char Height[] = "Height";
  static constexpr char Zoom[] = "Zoom";
  static constexpr char Rotate[] = "Rotate";
  static constexpr char Angle[] = "Angle";
  static constexpr char Saturation[] = "Saturation";
  static constexpr char Brightness[] = "Brightness";
  static constexpr char Background[] = "Background";
  static constexpr char Color[] = "Color";
  static constexpr char StrokeColor[] = "StrokeColor";
  static constexpr char RadialGradient[] = "RadialGradient";
  static constexpr char LinearGradient[] = "LinearGradient";
  static constexpr char DepthRadialGradient[] = "DepthRadialGradient";
  static constexpr char DepthLinearGradient[] = "DepthLinearGradient";
  static constexpr char VerticalArrow[] = "VerticalArrow";
  static constexpr char HorizontalArrow[] = "HorizontalArrow";
  static constexpr char MirrorVertical[] = "MirrorVertical";
  static constexpr char Horizontal[] = "Horizontal";
  static constexpr char Vertical[] = "Vertical";
  static constexpr char MirrorHorizontal[] = "MirrorHorizontal";
  static constexpr char RotateRight[] = "RotateRight";
  static constexpr char RotateLeft[] = "RotateLeft";
  static constexpr char LeftArrowButton[] = "LeftArrowButton";
  static constexpr char RightArrowButton[] = "RightArrowButton";
  static constexpr char TextAlignment[] = "TextAlignment";
  static constexpr char FontSize[] = "FontSize";
  static constexpr char Font[] = "Font";
  static constexpr char LetterSpacing[] = "LetterSpacing";
  static constexpr char LineSpacing[] = "LineSpacing";
  static constexpr char Coefficient[] = "Coefficient";
  static constexpr char Stretch[] = "Stretch";
  static constexpr char Position[] = "Position";
  static constexpr char PositionAndSize[] = "PositionAndSize";
  static constexpr char Scale[] = "Scale";
  static constexpr char TemplateScale[] = "TemplateScale";
  static constexpr char TemplateCollagePath[] = "TemplateCollagePath";
  static constexpr char TemplateWidth[] = "TemplateWidth";
  static constexpr char TemplateHeight[] = "TemplateHeight";
  static constexpr char TemplateCollageRadius[] = "TemplateCollageRadius";
  static constexpr char TemplateBackgroundRatio[] = "TemplateBackgroundRatio";
  static constexpr char IsTemplate[] = "IsTemplate";
  static constexpr char IsNeedToScale[] = "IsNeedToScale";
  static constexpr char CollageBorderThickness[] = "CollageBorderThickness";
  static constexpr char FirstGradientStop[] = "FirstGradientStop";
  static constexpr char SecondGradientStop[] = "SecondGradientStop";
  static constexpr char Dissolve[] = "Dissolve";
  static constexpr char Line[] = "Line";
  static constexpr char IsColor[] = "IsColor";
  static constexpr char BackgroundColorBrush[] = "BackgroundColorBrush";
  static constexpr char LineColorBrush[] = "LineColorBrush";
  static constexpr char FillOpacity[] = "FillOpacity";
  static constexpr char Density[] = "Density";
  static constexpr char StrokeOpacity[] = "StrokeOpacity";
  static constexpr char Center[] = "Center";
  static constexpr char Translation[] = "Translation";

  ResourceSettings() = default;

  // A null key is an argument-null error; a key not stored is key-not-found.
  Platform::Runtime::Value Item(const Key& key) const;
  // Replaces the value of a stored key in its place.
  void Item(const Key& key, Platform::Runtime::Value value);
  bool ContainsKey(const Key& key) const;
  std::size_t Count() const { return pairs_.size(); }

  // Text: a text as it is, a number in its shortest invariant form, a boolean "True" or "False",
  // null "". Objects fail with invalid-cast.
  std::string GetStringValue(const Key& key) const;
  // A number converted, a text parsed in the invariant culture (format error otherwise), null 0.
  float GetFloatValue(const Key& key) const;
  // A boolean; "true"/"false" in any letter case around blanks (format error otherwise); a number
  // that is not zero; null false.
  bool GetBoolValue(const Key& key) const;

  // Walks the pairs; a store into the bag during the walk fails the walk with invalid-operation.
  class Iterator {
   public:
    using value_type = Pair;
    using difference_type = std::ptrdiff_t;
    using reference = const Pair&;
    using pointer = const Pair*;
    using iterator_category = std::forward_iterator_tag;

    Iterator() = default;
    reference operator*() const;
    pointer operator->() const { return &**this; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    friend class ResourceSettings;
    Iterator(const ResourceSettings* owner, std::size_t index)
        : owner_(owner), index_(index), version_(owner->version_) {}
    void CheckVersion() const;

    const ResourceSettings* owner_ = nullptr;
    std::size_t index_ = 0;
    std::uint64_t version_ = 0;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, pairs_.size()); }

 private:
  const Platform::Runtime::Value& Stored(const Key& key) const;

  std::vector<Pair> pairs_;
  std::unordered_map<std::string, std::size_t> index_;
  std::uint64_t version_ = 0;
};

}  // namespace Lumiva::EditorStartedContext::Contexts
