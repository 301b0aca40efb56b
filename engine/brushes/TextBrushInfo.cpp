/*
 * Holds a text's settings and turns them into drawable objects in one step. The setters store a
 * value and raise the version; CreateResources then resolves the font file through FindFontName,
 * builds a layout from the format and makes the fill, outline and background brushes. A setter
 * called afterwards does not alter objects already built. DXDispose drops the objects but keeps
 * the settings, so CreateResources can build them again.
 */
#include "engine/brushes/TextBrushInfo.h"

#include <filesystem>
#include <system_error>

#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"
#include "platform/text/TextError.h"

namespace Inkora {

using namespace Platform::Graphics;
namespace Text = Platform::Text;

namespace {

// The colour's red, green and blue at full alpha: the alpha byte is not used.
ColorF Opaque(std::int32_t argb) {
  // Unsigned, so that the shifts bring in zeros for a colour with its top bit set. 0x80FF8000
  // gives red 1, green 128 / 255 = 0.502, blue 0 and alpha 1.
  const auto bits = static_cast<std::uint32_t>(argb);
  return {static_cast<float>((bits >> 16) & 0xFF) / 255.0f, static_cast<float>((bits >> 8) & 0xFF) / 255.0f,
          static_cast<float>(bits & 0xFF) / 255.0f, 1.0f};
}

// Text and drawing failures reach the application as the engine's error with their code.
template <class Body>
auto Engine(Body&& body) {
  try {
    return body();
  } catch (const GraphicsException& e) {
    throw EngineException(e.Code(), e.what());
  }
}

}  // namespace

void TextBrushInfo::Changed() { ++version_; }

// The settings, the fill image and lastFont_ stay. Since lastFont_ can still equal font_
// afterwards, CreateResources also looks at the empty format_ to know that the font must be
// resolved again.
void TextBrushInfo::ReleaseObjects() {
  face_.reset();
  collection_.reset();
  format_.reset();
  layout_.reset();
  fillBrush_.reset();
  outlineBrush_.reset();
  backgroundBrush_.reset();
  imageCopy_.reset();
  imageSource_.reset();
  glyphs_.Clear();
}

void TextBrushInfo::DXDispose() {
  ThrowIfDisposed();
  ReleaseObjects();
  Changed();
}

void TextBrushInfo::SetResources(std::int32_t outlineColor, std::string font, float fontSize, std::string text) {
  ThrowIfDisposed();
  outlineColor_ = outlineColor;
  font_ = std::move(font);
  fontSize_ = fontSize;
  text_ = std::move(text);
  Changed();
}

// Holds only until the next CreateResources, which overwrites it with the measured width of the
// layout; the height below behaves the same way.
void TextBrushInfo::ComputeScallingWidth(float width) {
  ThrowIfDisposed();
  textWidth_ = width;
  Changed();
}

void TextBrushInfo::ComputeScallingHeight(float height) {
  ThrowIfDisposed();
  textHeight_ = height;
  Changed();
}

// Only the mode changes: an image set earlier stays held but is not used while imageFill_ is
// false.
void TextBrushInfo::SimpleFill(std::int32_t color) {
  ThrowIfDisposed();
  fillColor_ = color;
  imageFill_ = false;
  Changed();
}

void TextBrushInfo::SetStrokeColor(std::int32_t color) {
  ThrowIfDisposed();
  outlineColor_ = color;
  Changed();
}

void TextBrushInfo::SetBackground(std::int32_t color) {
  ThrowIfDisposed();
  backgroundColor_ = color;
  Changed();
}

void TextBrushInfo::SetText(std::string text) {
  ThrowIfDisposed();
  text_ = std::move(text);
  Changed();
}

void TextBrushInfo::SetLineSpacing(float spacing) {
  ThrowIfDisposed();
  lineSpacing_ = spacing;
  Changed();
}

void TextBrushInfo::SetCharacterSpacing(float spacing) {
  ThrowIfDisposed();
  characterSpacing_ = spacing;
  Changed();
}

// The image may still be loading, or be null. CreateResources then leaves the fill brush empty,
// and the text brush's draw waits for the bitmap or fails on the null.
void TextBrushInfo::ImageFill(std::shared_ptr<XUImage> image) {
  ThrowIfDisposed();
  fillImage_ = std::move(image);
  imageFill_ = true;
  Changed();
}

void TextBrushInfo::SetFontSize(float size) {
  ThrowIfDisposed();
  fontSize_ = size;
  Changed();
}

void TextBrushInfo::SetStroke(float width) {
  ThrowIfDisposed();
  strokeWidth_ = width;
  Changed();
}

void TextBrushInfo::SetFont(std::string path) {
  ThrowIfDisposed();
  font_ = std::move(path);
  Changed();
}

void TextBrushInfo::SetLayoutSize(float width, float height) {
  ThrowIfDisposed();
  layoutWidth_ = width;
  layoutHeight_ = height;
  Changed();
}

void TextBrushInfo::SetTextAligment(TextAligment alignment) {
  ThrowIfDisposed();
  alignment_ = alignment;
  Changed();
}

// A toggle, not a switch to on: a second call turns bold off again. Underline and italic work the
// same way.
void TextBrushInfo::SetBold() {
  ThrowIfDisposed();
  bold_ = !bold_;
  Changed();
}

void TextBrushInfo::SetUnderLine() {
  ThrowIfDisposed();
  underline_ = !underline_;
  Changed();
}

void TextBrushInfo::SetItalic() {
  ThrowIfDisposed();
  italic_ = !italic_;
  Changed();
}

void TextBrushInfo::SetForegroundOpacity(float opacity) {
  ThrowIfDisposed();
  foregroundOpacity_ = opacity;
  Changed();
}

void TextBrushInfo::SetBackgroundOpacity(float opacity) {
  ThrowIfDisposed();
  backgroundOpacity_ = opacity;
  Changed();
}

float TextBrushInfo::GetTextLength() const {
  ThrowIfDisposed();
  return textWidth_;
}

float TextBrushInfo::GetTextHeight() const {
  ThrowIfDisposed();
  return textHeight_;
}

float TextBrushInfo::GetBaseLine() const {
  ThrowIfDisposed();
  return baseline_;
}

std::optional<std::string> TextBrushInfo::GetFontName() const {
  ThrowIfDisposed();
  if (familyName_.empty()) return std::nullopt;
  return familyName_;
}

// Does not raise the version, because nothing that is drawn depends on it.
void TextBrushInfo::LastFont(std::string font) {
  ThrowIfDisposed();
  lastFont_ = std::move(font);
}

std::optional<std::string> TextBrushInfo::FindFontName(const std::shared_ptr<DrawingContext>&,
                                                       const std::string& fontPath) {
  ThrowIfDisposed();
  if (fontPath.empty()) return std::nullopt;
  std::shared_ptr<Text::FontFace> face;
  try {
    face = Text::FontFace::FromFile(fontPath, 0, Text::FontSimulations::Oblique);
  } catch (const GraphicsException& e) {
    // Both the text module and the graphics module have a code for a missing file, and either one
    // means no name. Other failures go on to the caller.
    if (e.Code() == Text::ErrorCode::FileNotFound || e.Code() == ErrorCode::FileNotFound) return std::nullopt;
    throw EngineException(e.Code(), e.what());
  }
  // Nothing is replaced until the file has opened, so a missing or damaged file leaves the former
  // face, metrics and family name in place.
  face_ = std::move(face);
  ++resolutions_;
  fontMetrics_ = face_->Metrics();
  ascent_ = static_cast<float>(fontMetrics_.ascent);
  descent_ = static_cast<float>(fontMetrics_.descent);
  if (auto name = face_->Win32FamilyName()) familyName_ = std::move(*name);
  Changed();
  return GetFontName();
}

void TextBrushInfo::CreateResources(const std::shared_ptr<DrawingContext>& context) {
  ThrowIfDisposed();
  if (!context) throw Platform::Runtime::ArgumentNullException("context");
  // Raised before the work starts, so a build that fails part way counts as a change too.
  Changed();
  // After DXDispose the format is gone: the font is resolved again even when unchanged.
  if (!font_.empty() && (font_ != lastFont_ || !format_)) {
    // Dropped first: if the new file is missing, the check below then fails instead of laying the
    // text out in the former font.
    format_.reset();
    if (FindFontName(context, font_)) {
      Engine([&] {
        const std::filesystem::path file(font_);
        collection_ = Text::FontCollection::FromFiles(std::span(&file, 1));
        format_ = Text::TextFormat::Create(familyName_, collection_, Text::FontWeight::Normal, Text::FontStyle::Normal,
                                           Text::FontStretch::Normal, fontSize_, "en-us");
      });
    }
  }
  if (!format_) {
    throw Platform::Runtime::InvalidOperationException(
        font_.empty() ? "The text has no font: set a font file before creating its resources"
                      : "The text's font file was not found: " + font_);
  }
  Engine([&] {
    layout_ = Text::TextLayout::Create(text_, format_, layoutWidth_, layoutHeight_);
    const auto value = static_cast<std::int32_t>(alignment_);
    // The number is cast straight to the text module's enumeration, so only the values 0 to 3 may
    // pass.
    if (value >= 0 && value <= 3) layout_->TextAlignment(static_cast<Text::TextAlignment>(value));
    // Applies to the layouts made from now on, as the format's other settings do.
    format_->WordWrapping(Text::WordWrapping::EmergencyBreak);
    const Text::TextRange whole{0, static_cast<std::uint32_t>(text_.size())};
    // The format keeps the size it was created with and is reused while the font path is
    // unchanged, so the current size has to be set on each new layout.
    layout_->SetFontSize(fontSize_, whole);
    // Font metrics are in design units, and this factor turns them into layout units. With 2048
    // units per em and size 32 it is 0.015625: an ascent of 1900 puts the baseline at 29.6875.
    const float scale = fontSize_ / static_cast<float>(fontMetrics_.designUnitsPerEm);
    baseline_ = ascent_ * scale;
    if (lineSpacing_ != 0) {
      layout_->LineSpacing({Text::LineSpacingMethod::Uniform, lineSpacing_ + (ascent_ + descent_) * scale, baseline_});
    }
    layout_->SetPairKerning(true, whole);
    // The format is made with normal weight and style, so only the on state needs setting.
    if (bold_) layout_->SetFontWeight(Text::FontWeight::Bold, whole);
    layout_->SetUnderline(underline_, whole);
    if (italic_) layout_->SetFontStyle(Text::FontStyle::Italic, whole);
    layout_->SetCharacterSpacing(characterSpacing_, whole);

    // Emptied first, so that an image without a loaded bitmap leaves no brush. The text brush
    // takes the missing brush as its sign to fetch the picture and call MakeImageFillBrush.
    fillBrush_.reset();
    if (!imageFill_) {
      fillBrush_ = SolidColorBrush::Create(Opaque(fillColor_), foregroundOpacity_);
    } else if (fillImage_ && !fillImage_->IsDisposed() && fillImage_->IsLoaded()) {
      MakeImageFillBrush(context, fillImage_->GetBitmap());
    }
    const auto metrics = layout_->Metrics();
    textWidth_ = metrics.width;
    textHeight_ = metrics.height;
    outlineBrush_ = SolidColorBrush::Create(Opaque(outlineColor_));
    backgroundBrush_ = SolidColorBrush::Create(Opaque(backgroundColor_), backgroundOpacity_);
  });
}

void TextBrushInfo::MakeImageFillBrush(const std::shared_ptr<DrawingContext>& context,
                                       const std::shared_ptr<Bitmap>& picture) {
  ThrowIfDisposed();
  if (!picture) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  // The source is held weakly: once it is destroyed, lock() gives null, which cannot equal the
  // non-null picture, so a new bitmap at the same address is not mistaken for it. The content
  // version catches new pixels in the same bitmap.
  const bool same = imageCopy_ && imageSource_.lock() == picture && imageSourceVersion_ == picture->ContentVersion();
  if (!same) {
    imageCopy_ = Engine([&] {
      auto copy = Bitmap::Create(picture->PixelSize(), {PixelFormat::Bgra8Premultiplied, picture->DpiX(),
                                                        picture->DpiY(), BitmapOptions::Target});
      copy->CopyFromBitmap({0, 0}, *picture);
      return copy;
    });
    // Noted only after the copy succeeded; if it throws, the former copy and its source still
    // belong together.
    imageSource_ = picture;
    imageSourceVersion_ = picture->ContentVersion();
  }
  (void)context;
  // Drawn from the target's origin, tiled; the foreground opacity does not apply to it.
  fillBrush_ = BitmapBrush::Create(imageCopy_, {ExtendMode::Wrap, ExtendMode::Wrap, InterpolationMode::NearestNeighbor});
}

// Unlike DXDispose, this lets go of the fill image as well.
void TextBrushInfo::Teardown() {
  ReleaseObjects();
  fillImage_.reset();
}

}  // namespace Inkora
