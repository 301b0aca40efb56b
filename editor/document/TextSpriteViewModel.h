#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/document/LatestRequest.h"
#include "editor/document/PatternAddress.h"
#include "editor/document/SettingItemHelper.h"
#include "editor/document/TransformSpriteBase.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"

namespace Inkora {
class TextBrush;
class TextBrushInfo;
}  // namespace Inkora

namespace LumivaPro::Editor {

// A text layer: the engine's text brush lays out and paints the text from a record the sprite
// keeps in step with its style, and the sprite's box follows the laid-out text. Lengths reach the
// record in layer pixels (view units ÷ S); colours as 0x00RRGGBB. Styling before the record
// exists, or after it was released, is stored and not applied. User-interface thread; fonts and
// patterns are read off it.
class TextSpriteViewModel : public TransformSpriteBase {
 public:
  using Text = std::optional<std::string>;
  using Item = std::shared_ptr<SettingItemHelper>;
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Platform::Runtime::Object>>>;

  // The packaged font of a text resource that names none. Each separator is two backslashes, as
  // the address has always been written; the package resolver drops the empty segments.
  static constexpr const char* DefaultFont = "ms-appx:///Assets\\\\Fonts\\\\localttf\\\\font_1.ttf";
  // What an empty text shows when the sprite is made.
  static constexpr const char* Placeholder = "Type here";
  static constexpr float MaxInitialFontSize = 200;
  static constexpr float FallbackFontSize = 30;

  TextSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                      std::shared_ptr<IDrawingServices> drawingService);

  // Makes the factory create this kind for text resources.
  static void RegisterKind();

  // ---- style properties ----
  float FontSize() const { return fontSize_; }
  void FontSize(float value);
  float Thickness() const { return thickness_; }
  void Thickness(float value);
  float LineSpacing() const { return lineSpacing_; }
  void LineSpacing(float value);
  float CharSpacing() const { return charSpacing_; }
  void CharSpacing(float value);
  float BackgroundOpacity() const { return backgroundOpacity_; }
  void BackgroundOpacity(float value);
  // "address#family"; a key without "#" changes nothing.
  const Item& Font() const { return font_; }
  void Font(Item value);
  // Its key names the alignment: "left", "center", "right" or their "TextAlignment…" forms.
  const Item& TextAlignment() const { return textAlignment_; }
  void TextAlignment(Item value);
  const Brush& StrokeColorBrush() const { return strokeColorBrush_; }
  void StrokeColorBrush(Brush value);
  const Brush& BackgroundColorBrush() const { return backgroundColorBrush_; }
  void BackgroundColorBrush(Brush value);
  const Text& PatternUrl() const { return patternUrl_; }
  // The user's pick: fills the letters with the picture.
  void PatternUrl(Text value);
  const Text& InputText() const { return inputText_; }
  // The text typed in the overlay: shown at once, the box re-fitted.
  void InputText(Text value);
  // The text shown, once the sprite is set up.
  const Text& ShownText() const { return text_; }

  // ---- kept for the font chooser ----
  const std::shared_ptr<Platform::Runtime::Object>& SelectedFontPackage() const { return selectedFontPackage_; }
  void SelectedFontPackage(std::shared_ptr<Platform::Runtime::Object> value) { selectedFontPackage_ = std::move(value); }
  const Text& SearchFont() const { return searchFont_; }
  void SearchFont(Text value) { searchFont_ = std::move(value); }
  const List& ShopFonts() const { return shopFonts_; }
  void ShopFonts(List value) { SetProperty(shopFonts_, std::move(value), "ShopFonts"); }
  bool IsShopFontsVisible() const { return isShopFontsVisible_; }
  void IsShopFontsVisible(bool value) { SetProperty(isShopFontsVisible_, value, "IsShopFontsVisible"); }
  const List& FontPackages() const { return fontPackages_; }
  void FontPackages(List value) { fontPackages_ = std::move(value); }

  // ---- plain state ----
  float MinSpriteSize() const override { return minSpriteSize_; }
  void MinSpriteSize(float value) override { minSpriteSize_ = value; }
  float MinTextSize() const { return minTextSize_; }
  void MinTextSize(float value) { minTextSize_ = value; }
  float BaseLine() const { return baseLine_; }
  const Text& FontPath() const { return fontPath_; }
  const Text& FontName() const { return fontName_; }
  bool EditMode() const { return editMode_; }
  void EditMode(bool value) { editMode_ = value; }
  bool IsBold() const { return isBold_; }
  bool IsItalic() const { return isItalic_; }
  bool IsUnderline() const { return isUnderline_; }
  const std::shared_ptr<Lumiva::IO::VFile>& PatternFile() const { return patternFile_; }
  // The engine alignment: 0 leading, 1 trailing, 2 centre, 3 justified.
  std::int32_t Alignment() const { return alignment_; }
  // The record the text brush draws; none before the layer is set up and after disposal.
  const std::shared_ptr<Inkora::TextBrushInfo>& TextBrushInfo() const { return textBrushInfo_; }
  // Raised by the overlay when the user taps outside the text.
  Platform::Runtime::Event<>& ClickOutEventHandler() { return *clickOut_; }

  // ---- styling ----
  void SetFontSize(float size);
  void SetLineSpacing(float spacing);
  void SetCharSpacing(float spacing);
  void SetOpacity(float opacity) override;
  void SetColor(const Brush& brush) override;
  void SetThickness(float value);
  void SetBackgroundOpacity(float value);
  void SetBackgroundColor(const Brush& brush);
  void SetTextStrokeColor(const Brush& brush);
  void SetTransparentForeground();
  void SetTransparentBackground();
  // Selects the engine alignment without storing it.
  void SetTextAlignment(std::int32_t alignment);
  void SetTextAlignment(const Item& item);
  void SetBold();
  void SetItalic();
  void SetUnderLine();
  // Loads the font of the item's address off the user-interface thread, under the loading
  // indicator; the latest request wins, and a font that cannot be had leaves the text's font as
  // it was and is logged. Never fails.
  Task SetFont(const Item& item);
  // Fills the letters with the picture; the latest request wins, a failed load changes nothing.
  Task SetPattern(std::string url, AddressOrigin origin = AddressOrigin::UserPick);

  // ---- the overlay ----
  void ApplySettings();
  // The width drag: the box narrows or widens by 2 × dx about its centre, never below
  // MinSpriteSize, and the text is laid out again.
  void OnAlignment(double dx);
  // The overlay's text-box alignment: left 1, right 2, centre 0.
  std::int32_t GetAlignment() const;
  void OnFlipHorizontal() { FlipHorizontal(); }
  void OnFlipVertical() { FlipVertical(); }

  // ---- the engine ----
  // Re-creates the record's resources and queues one text brush on the layer; while one waits
  // undrawn it is not queued again, since it draws the record as it is then.
  void AddBrush();
  // Fits the box's height and the layer's texture to the laid-out text, keeping the top edge.
  void SetLayerSize();

  // The installed file of a downloaded font: the shared downloader's copy, installed once in the
  // local "Fonts" folder under FontFileName. An address of another form or extension is refused
  // before anything is downloaded.
  Platform::Threading::Task<std::string> GetFontPath(std::string url);

  // ---- overrides ----
  Task ApplySettingsOnSprite(Resource resource) override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  // The bag's keys in the text's order; a placement text with fewer than two numbers, a part
  // that is not a number or a scale that is not above 0 is skipped and logged.
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  // Adds the layer and builds the record with the resource's font; a font that cannot be had
  // fails the set-up.
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  void Deactivate() override;

 private:
  bool HasRecord() const;
  // Builds the record's layout and brushes again unless nothing changed since the last build.
  void CreateResources();
  Platform::Threading::Task<std::string> ResolveFont(std::string address);
  void SetLayoutToBox();
  void ApplyTwoNumbers(const char* key, const std::string& text, void (TextSpriteViewModel::*apply)(float, float));
  void ApplyTemplateScale(float sx, float sy);
  void ApplyScale(float sx, float sy);
  void ApplyPosition(float x, float y);
  void ApplyPositionAndSize(float x, float y);
  void ApplyShadowOffset(float x, float y);

  float fontSize_ = 0, thickness_ = 0, lineSpacing_ = 0, charSpacing_ = 0, backgroundOpacity_ = 0;
  Item font_;
  Item textAlignment_;
  Brush strokeColorBrush_;
  Brush backgroundColorBrush_;
  std::shared_ptr<Platform::Runtime::Object> selectedFontPackage_;
  Text searchFont_;
  List shopFonts_;
  bool isShopFontsVisible_ = false;
  Text patternUrl_;
  Text inputText_;
  Text text_;
  std::int32_t alignment_ = 2;
  std::shared_ptr<Inkora::TextBrushInfo> textBrushInfo_;
  // The record's version right after its last build; 0 before any.
  std::uint64_t builtVersion_ = 0;
  std::weak_ptr<Inkora::TextBrush> textBrush_;
  std::unique_ptr<Platform::Runtime::Event<>> clickOut_ = std::make_unique<Platform::Runtime::Event<>>();
  float minSpriteSize_ = 50;
  float minTextSize_ = 100;
  float baseLine_ = 0;
  Text fontPath_;
  Text fontName_;
  bool editMode_ = false, isItalic_ = false, isBold_ = false, isUnderline_ = false;
  List fontPackages_;
  std::shared_ptr<Lumiva::IO::VFile> patternFile_;
  // The picture the letters are filled with, kept alive while the record uses it.
  Image patternImage_;
  LatestRequest fontLoads_;
  LatestRequest patternLoads_;
};

}  // namespace LumivaPro::Editor
