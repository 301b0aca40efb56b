#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/brushes/GlyphOutlineCache.h"
#include "engine/core/Closable.h"
#include "engine/core/EngineTypes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/text/FontCollection.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// Everything a text brush draws: the text and its style, the font resolved from a font file,
// and the layout and brushes CreateResources builds from them. Colours are 0xAARRGGBB with the
// alpha byte ignored: the solid fill takes the foreground opacity, the boxes behind the glyphs
// the background opacity, the outline none. Every setter, toggle and CreateResources bumps
// Version().
class TextBrushInfo final : public Closable {
 public:
  TextBrushInfo() = default;

  // Releases the font, format, layout and brushes; the next CreateResources resolves the font
  // again.
  void DXDispose();
  void SetResources(std::int32_t outlineColor, std::string font, float fontSize, std::string text);
  void ComputeScallingWidth(float width);
  void ComputeScallingHeight(float height);
  void SimpleFill(std::int32_t color);
  void SetStrokeColor(std::int32_t color);
  void SetBackground(std::int32_t color);
  void SetText(std::string text);
  void SetLineSpacing(float spacing);
  // Extra advance after every character, the last of each line included, in layer pixels.
  void SetCharacterSpacing(float spacing);
  void ImageFill(std::shared_ptr<XUImage> image);
  void SetFontSize(float size);
  void SetStroke(float width);
  void SetFont(std::string path);
  void SetLayoutSize(float width, float height);
  // 0 … 3; other values leave the layout's alignment as the format gives it.
  void SetTextAligment(TextAligment alignment);
  void SetBold();
  void SetUnderLine();
  void SetItalic();
  void SetForegroundOpacity(float opacity);
  void SetBackgroundOpacity(float opacity);
  // Builds the layout and brushes from the values now held. Fails with InvalidOperation when no
  // font was found, and with the text module's error for text or sizes it refuses. A fill image
  // without a bitmap gets its brush when the text brush draws.
  void CreateResources(const std::shared_ptr<DrawingContext>& context);
  float GetTextLength() const;
  float GetTextHeight() const;
  float GetBaseLine() const;
  // None while no family name was found.
  std::optional<std::string> GetFontName() const;
  // The family name of face 0 of the file, resolved only for its metrics and names. None for an
  // empty path or a missing file (the family name is kept); a damaged file fails with an
  // EngineException carrying the text module's code.
  std::optional<std::string> FindFontName(const std::shared_ptr<DrawingContext>& context, const std::string& fontPath);

  std::uint64_t Version() const { return version_; }

  // What the text brush reads to draw.
  const std::shared_ptr<Platform::Text::TextLayout>& Layout() const { return layout_; }
  const std::shared_ptr<Platform::Graphics::Brush>& FillBrush() const { return fillBrush_; }
  const std::shared_ptr<Platform::Graphics::Brush>& OutlineBrush() const { return outlineBrush_; }
  const std::shared_ptr<Platform::Graphics::Brush>& BackgroundBrush() const { return backgroundBrush_; }
  float StrokeWidth() const { return strokeWidth_; }
  bool IsImageFill() const { return imageFill_; }
  const std::shared_ptr<XUImage>& FillImage() const { return fillImage_; }
  // The wrapping, nearest-neighbour fill from a copy of `picture`, made again only for another
  // bitmap or another content of it.
  void MakeImageFillBrush(const std::shared_ptr<DrawingContext>& context,
                          const std::shared_ptr<Platform::Graphics::Bitmap>& picture);
  // Recorded by the draw: CreateResources resolves the font again only when it changed since.
  void LastFont(std::string font);
  const std::string& Font() const { return font_; }
  GlyphOutlineCache& Glyphs() { return glyphs_; }
  const Platform::Text::TextFormat* Format() const { return format_.get(); }
  std::int32_t FontResolutions() const { return resolutions_; }

 protected:
  void Teardown() override;

 private:
  void Changed();
  void ReleaseObjects();

  std::int32_t fillColor_ = 0;
  bool imageFill_ = false;
  std::shared_ptr<XUImage> fillImage_;
  std::int32_t outlineColor_ = 0;
  std::int32_t backgroundColor_ = 0;
  float foregroundOpacity_ = 0;
  float backgroundOpacity_ = 0;
  float strokeWidth_ = 0;
  TextAligment alignment_ = TextAligment::TEXT_ALIGNMENT_CENTER;
  std::string font_;
  std::string lastFont_;
  std::string familyName_;
  float fontSize_ = 0;
  float lineSpacing_ = 0;
  float characterSpacing_ = 0;
  std::string text_;
  float layoutWidth_ = 0;
  float layoutHeight_ = 0;
  bool bold_ = false;
  bool underline_ = false;
  bool italic_ = false;
  float textWidth_ = 0;
  float textHeight_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  Platform::Text::FontMetrics fontMetrics_;
  float baseline_ = 0;
  std::int32_t resolutions_ = 0;

  std::shared_ptr<Platform::Text::FontFace> face_;
  std::shared_ptr<Platform::Text::FontCollection> collection_;
  std::shared_ptr<Platform::Text::TextFormat> format_;
  std::shared_ptr<Platform::Text::TextLayout> layout_;
  std::shared_ptr<Platform::Graphics::Brush> fillBrush_;
  std::shared_ptr<Platform::Graphics::Brush> outlineBrush_;
  std::shared_ptr<Platform::Graphics::Brush> backgroundBrush_;
  std::shared_ptr<Platform::Graphics::Bitmap> imageCopy_;
  std::weak_ptr<Platform::Graphics::Bitmap> imageSource_;
  std::uint64_t imageSourceVersion_ = 0;
  GlyphOutlineCache glyphs_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
