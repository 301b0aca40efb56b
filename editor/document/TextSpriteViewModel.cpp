/*
 * Keeps a text overlay in one shared record of text, font and style, and draws that record onto
 * the sprite's layer through a brush. Property setters store their value and pass it to a Set
 * method, which leaves the record alone until both it and the layer exist; AdjustAndAddDxLayer
 * creates the record once the first font is resolved. A change then runs through AddBrush, which
 * rebuilds the layout if the record's version moved and queues a brush, and where the text's
 * extent may change through SetLayerSize, which re-fits box and texture. Later fonts and patterns
 * load in coroutines that drop their result when a newer load has started or the sprite is gone.
 */
#include "editor/document/TextSpriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "editor/document/CanvasValues.h"
#include "editor/document/DxHelper.h"
#include "editor/document/FontFileName.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/TextBrush.h"
#include "engine/brushes/TextBrushInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/graphics/Colors.h"
#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/LogManager.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Storage::PathResolver;
using Platform::UI::ManipulationModes;
namespace Ascii = Platform::Runtime::Ascii;

// The record takes red, green and blue in the low three bytes; the alpha is not passed.
std::int32_t Argb(Platform::Graphics::Color color) {
  // The cast keeps the 32 bits, so a value with the top bit set turns negative: 0xFF000000 becomes
  // -16777216.
  return static_cast<std::int32_t>(Lumiva::Extensions::Ext::HexToUInt(color.ToString()));
}

std::string Trimmed(std::string_view text) { return std::string(Ascii::Trim(text)); }

// Fonts this application installed, or the user imported, live here.
constexpr std::string_view InstalledFonts = "ms-appdata:///local/Fonts/";

// Looks at the prefix only, in either case; GetFontPath parses the whole address before it
// downloads.
bool IsWebFont(std::string_view address) {
  return Ascii::StartsWithIgnoreCase(address, "http://") || Ascii::StartsWithIgnoreCase(address, "https://");
}

// Call it only inside a catch block: elsewhere std::current_exception gives a null pointer.
void LogCurrentError() { LumivaPro::Managers::LogManager::LogError(std::current_exception()); }

// The file of a package or installed font, found off the user-interface thread. Resolving
// refuses an address that would leave its folder, before anything is read. Not a coroutine: a
// capturing lambda inside a co_await expression is a known source of miscompiled destruction.
Platform::Threading::Task<std::string> ApplicationFontFile(const std::string& address) {
  // Resolved on the calling thread, so a refused address throws before any work is queued. The
  // lambda copies both strings because the address parameter is a reference that may be gone when
  // the pool runs it.
  const auto path = PathResolver::FromApplicationUri(address);
  return Platform::Threading::TaskFactory::Run([path, address] {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a missing file and one that
    // cannot be queried end in the same exception.
    if (!std::filesystem::is_regular_file(path, error))
      throw Platform::Runtime::FileNotFoundException("The font file of '" + address + "' was not found");
    return path.string();
  });
}

// Copies the downloaded font into the "Fonts" folder once: an installed file is used as it is,
// and a copy that fails half way leaves no file under the final name.
std::string InstallFont(const std::string& source, const std::string& name) {
  const auto folder = Platform::Storage::ApplicationData::LocalFolderPath() / FontFileName::Folder;
  std::filesystem::create_directories(folder);
  const auto target = folder / name;
  std::error_code error;
  // The name alone decides: a file already there is returned without comparing its bytes with the
  // source.
  if (std::filesystem::is_regular_file(target, error)) return target.string();
  std::ifstream in(source, std::ios::binary);
  if (!in) throw Platform::Runtime::FileNotFoundException("The downloaded font cannot be read: " + source);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Platform::Runtime::IOException("The downloaded font cannot be read: " + source);
  Platform::Storage::AtomicFile::Write(target, bytes);
  return target.string();
}

// Both strings are taken by value and moved into the lambda, so the pool's work owns them whatever
// the caller does meanwhile.
Platform::Threading::Task<std::string> InstallFontOnPool(std::string source, std::string name) {
  return Platform::Threading::TaskFactory::Run(
      [source = std::move(source), name = std::move(name)] { return InstallFont(source, name); });
}

}  // namespace

TextSpriteViewModel::TextSpriteViewModel(Editor::ToolType toolType,
                                         std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                         std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)) {}

void TextSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("TextSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                     SpriteFactory::Drawing drawing) {
    // Must be owned by a shared_ptr: SetFont, SetPattern and AddBrush call shared_from_this, which
    // throws otherwise.
    return std::make_shared<TextSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

// Turns false again when DisposeAdditionalResources drops the record, so the loaders ask once more
// after their waits.
bool TextSpriteViewModel::HasRecord() const { return textBrushInfo_ && DxLayer(); }

// ---- properties ----

void TextSpriteViewModel::FontSize(float value) {
  // SetProperty's result is not looked at, so an equal value still reaches the record. Before the
  // record exists the value just stays in the field, and AdjustAndAddDxLayer reads the font size
  // from there.
  SetProperty(fontSize_, value, "FontSize");
  SetFontSize(fontSize_);
}

void TextSpriteViewModel::Thickness(float value) {
  SetProperty(thickness_, value, "Thickness");
  SetThickness(thickness_);
}

void TextSpriteViewModel::LineSpacing(float value) {
  SetProperty(lineSpacing_, value, "LineSpacing");
  SetLineSpacing(lineSpacing_);
}

void TextSpriteViewModel::CharSpacing(float value) {
  SetProperty(charSpacing_, value, "CharSpacing");
  SetCharSpacing(charSpacing_);
}

void TextSpriteViewModel::BackgroundOpacity(float value) {
  SetProperty(backgroundOpacity_, value, "BackgroundOpacity");
  SetBackgroundOpacity(backgroundOpacity_);
}

// The task is dropped, so the setter returns while the font may still be loading; SetFont logs a
// failed load itself. A null item clears the property and leaves the record's font.
void TextSpriteViewModel::Font(Item value) {
  SetProperty(font_, std::move(value), "Font");
  (void)SetFont(font_);
}

void TextSpriteViewModel::TextAlignment(Item value) {
  SetProperty(textAlignment_, std::move(value), "TextAlignment");
  SetTextAlignment(textAlignment_);
}

void TextSpriteViewModel::StrokeColorBrush(Brush value) {
  SetProperty(strokeColorBrush_, std::move(value), "StrokeColorBrush");
  SetTextStrokeColor(strokeColorBrush_);
}

void TextSpriteViewModel::BackgroundColorBrush(Brush value) {
  SetProperty(backgroundColorBrush_, std::move(value), "BackgroundColorBrush");
  SetBackgroundColor(backgroundColorBrush_);
}

// A null address clears the property only; the fill already in the record stays.
void TextSpriteViewModel::PatternUrl(Text value) {
  SetProperty(patternUrl_, std::move(value), "PatternUrl");
  if (patternUrl_) (void)SetPattern(*patternUrl_, AddressOrigin::UserPick);
}

void TextSpriteViewModel::InputText(Text value) {
  SetProperty(inputText_, std::move(value), "InputText");
  ApplySettings();
}

// ---- styling ----

void TextSpriteViewModel::SetFontSize(float size) {
  if (!HasRecord()) return;
  // The record holds sizes divided by S(): with S() at 2, a size of 40 is stored as 20.
  // SetLayerSize multiplies the text height back.
  textBrushInfo_->SetFontSize(size / S());
  AddBrush();
  SetLayerSize();
  // Read after AddBrush, which has laid the text out at the new size by then.
  baseLine_ = textBrushInfo_->GetBaseLine();
  UpdateBanner();
}

void TextSpriteViewModel::SetLineSpacing(float spacing) {
  if (!HasRecord()) return;
  textBrushInfo_->SetLineSpacing(spacing / S());
  AddBrush();
  SetLayerSize();
  baseLine_ = textBrushInfo_->GetBaseLine();
}

void TextSpriteViewModel::SetCharSpacing(float spacing) {
  if (!HasRecord()) return;
  textBrushInfo_->SetCharacterSpacing(spacing / S());
  AddBrush();
  SetLayerSize();
}

void TextSpriteViewModel::SetOpacity(float opacity) {
  // The letters fade; the layer's own alpha stays.
  if (!HasRecord()) return;
  // Takes a percentage without clamping it: 50 is stored as 0.5.
  textBrushInfo_->SetForegroundOpacity(opacity / 100.0F);
  AddBrush();
}

void TextSpriteViewModel::SetColor(const Brush& brush) {
  if (!HasRecord() || !brush) return;
  DxLayer()->FillColor(Platform::Graphics::Colors::Transparent());
  textBrushInfo_->SimpleFill(Argb(brush->Color()));
  AddBrush();
}

void TextSpriteViewModel::SetThickness(float value) {
  if (!HasRecord()) return;
  // Passed on as it is, without the division by S() that font size and spacings get.
  textBrushInfo_->SetStroke(value);
  AddBrush();
}

void TextSpriteViewModel::SetBackgroundOpacity(float value) {
  if (!HasRecord()) return;
  textBrushInfo_->SetBackgroundOpacity(value / 100.0F);
  AddBrush();
}

void TextSpriteViewModel::SetBackgroundColor(const Brush& brush) {
  if (!HasRecord() || !brush) return;
  textBrushInfo_->SetBackground(Argb(brush->Color()));
  // A newly picked background shows at full strength. Going through the property updates the bound
  // value too, and replaces any opacity set before.
  BackgroundOpacity(100);
  AddBrush();
}

void TextSpriteViewModel::SetTextStrokeColor(const Brush& brush) {
  if (!HasRecord() || !brush) return;
  textBrushInfo_->SetStrokeColor(Argb(brush->Color()));
  AddBrush();
}

void TextSpriteViewModel::SetTransparentForeground() {
  Opacity(0);
  if (!HasRecord()) return;
  textBrushInfo_->SetForegroundOpacity(0);
  AddBrush();
}

void TextSpriteViewModel::SetTransparentBackground() {
  BackgroundOpacity(0);
  // BackgroundOpacity has already asked for a draw when there is a record; while that brush still
  // waits in the layer, this call adds no second one.
  AddBrush();
}

void TextSpriteViewModel::SetTextAlignment(std::int32_t alignment) {
  if (!HasRecord()) return;
  // Writes the number straight into the record and leaves alignment_ alone; the overload taking an
  // item is the one that updates that field.
  textBrushInfo_->SetTextAligment(static_cast<Inkora::TextAligment>(alignment));
  AddBrush();
}

void TextSpriteViewModel::SetTextAlignment(const Item& item) {
  if (!HasRecord() || !item) return;
  const std::string key = item->SettingTitleKey().value_or("");
  // Two spellings are accepted, and case matters. The short ones can arrive from the initial
  // settings, whose text is wrapped as an item's title key. An unknown key keeps the former
  // alignment. The numbers are cast to the engine's enum, so centre is 2 and right is 1.
  if (key == "TextAlignmentLeft" || key == "left")
    alignment_ = 0;
  else if (key == "TextAlignmentCenter" || key == "center")
    alignment_ = 2;
  else if (key == "TextAlignmentRight" || key == "right")
    alignment_ = 1;
  textBrushInfo_->SetTextAligment(static_cast<Inkora::TextAligment>(alignment_));
  AddBrush();
}

void TextSpriteViewModel::SetBold() {
  if (!HasRecord()) return;
  textBrushInfo_->SetBold();
  // Takes no value: each call flips the field along with the call to the record. Bold also re-fits
  // the box, which italic and underline do not.
  isBold_ = !isBold_;
  AddBrush();
  SetLayerSize();
}

void TextSpriteViewModel::SetItalic() {
  if (!HasRecord()) return;
  textBrushInfo_->SetItalic();
  isItalic_ = !isItalic_;
  AddBrush();
}

void TextSpriteViewModel::SetUnderLine() {
  if (!HasRecord()) return;
  textBrushInfo_->SetUnderLine();
  isUnderline_ = !isUnderline_;
  AddBrush();
}

// ---- fonts ----

Platform::Threading::Task<std::string> TextSpriteViewModel::ResolveFont(std::string address) {
  // An empty address is normal input: a key such as "#Name" has nothing before its '#'.
  if (address.empty()) address = DefaultFont;
  if (Ascii::StartsWithIgnoreCase(address, PathResolver::PackageScheme) || Ascii::StartsWithIgnoreCase(address, InstalledFonts))
    co_return co_await ApplicationFontFile(address);
  if (IsWebFont(address)) co_return co_await GetFontPath(address);
  throw Platform::Runtime::ArgumentException("A font address of this form is refused: '" + address + "'", "address");
}

Platform::Threading::Task<std::string> TextSpriteViewModel::GetFontPath(std::string url) {
  const auto uri = Platform::Net::Uri::TryCreate(url);
  if (!uri || (uri->Scheme() != "http" && uri->Scheme() != "https"))
    throw Platform::Runtime::ArgumentException("A font is downloaded only from an http or https address: '" + url + "'",
                                               "url");
  (void)FontFileName::Extension(url);
  const auto downloader = LumivaPro::Network::IGeneralDownloader::Shared();
  if (!downloader) throw Platform::Runtime::InvalidOperationException("No downloader is registered to fetch fonts");
  const auto file = co_await downloader->GetObjectAsync(url, {});
  if (!file) throw Platform::Runtime::FileNotFoundException("The font '" + url + "' could not be downloaded");
  const std::string source = file->FileFullPath();
  // The family is read from the downloaded file, not from the address, and goes into the installed
  // name. A file that names no family is refused before anything is copied into the fonts folder.
  const auto family = Lumiva::Services::Drawing::DxHelper::GetFontName(source);
  if (!family) throw Platform::Runtime::InvalidOperationException("The font '" + url + "' names no family");
  const std::string name = FontFileName::For(*family, url);
  co_return co_await InstallFontOnPool(source, name);
}

TextSpriteViewModel::Task TextSpriteViewModel::SetFont(const Item& item) {
  AssertUiThread();
  // Callers drop the task, so the coroutine holds the sprite itself; without this it could be
  // destroyed during the wait.
  auto self = std::static_pointer_cast<TextSpriteViewModel>(shared_from_this());
  if (!HasRecord() || !item) co_return;
  // All that is needed from the item is copied before the first co_await: it is a reference, and
  // ApplySettingsOnSprite passes a temporary it does not keep.
  const std::string key = item->SettingTitleKey().value_or("");
  const auto hash = key.find('#');
  if (hash == std::string::npos) co_return;
  const std::string address = key.substr(0, hash);
  const std::string family = key.substr(hash + 1);
  // Taken after the early returns, so a null item or a key without '#' does not cancel a load
  // under way.
  const auto ticket = fontLoads_.Start();
  LoadingScope indicator;
  std::string file;
  try {
    file = co_await ResolveFont(address);
  } catch (...) {
    LogCurrentError();
    co_return;
  }
  // The wait may have changed everything. If font A is picked, then B, and B arrives first, A's
  // ticket is no longer the latest and A is dropped instead of replacing B.
  if (IsDisposed() || !HasRecord() || !fontLoads_.IsLatest(ticket)) co_return;
  const std::string previous = textBrushInfo_->Font();
  try {
    // AddBrush belongs inside the try: it builds the layout from the new file, which is another
    // point where an unusable font can fail.
    textBrushInfo_->SetFont(file);
    AddBrush();
  } catch (...) {
    // A file that is no usable font leaves the text as it was.
    LogCurrentError();
    textBrushInfo_->SetFont(previous);
    AddBrush();
    co_return;
  }
  fontPath_ = address;
  fontName_ = family;
  SetLayerSize();
  // The family from the key holds only up to here; the name the record reports for the loaded font
  // replaces it.
  fontName_ = textBrushInfo_->GetFontName();
}

// ---- the pattern ----

TextSpriteViewModel::Task TextSpriteViewModel::SetPattern(std::string url, AddressOrigin origin) {
  AssertUiThread();
  auto self = std::static_pointer_cast<TextSpriteViewModel>(shared_from_this());
  if (!HasRecord() || url.empty()) co_return;
  // Patterns count their loads apart from fonts, so choosing a font does not cancel a pattern on
  // its way.
  const auto ticket = patternLoads_.Start();
  LoadingScope indicator;
  // Happens before the load, so the layer's fill stays transparent even if the load fails; the
  // record's own fill changes only at ImageFill.
  DxLayer()->FillColor(Platform::Graphics::Colors::Transparent());
  std::shared_ptr<Lumiva::IO::VFile> file;
  Image image;
  try {
    file = co_await PatternAddress::GetFileAsync(url, origin, {});
    if (!file) throw Platform::Runtime::FileNotFoundException("The pattern '" + url + "' gave no file");
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    LogCurrentError();
    co_return;
  }
  // One check after both waits, the fetch and the conversion. The image is disposed here because
  // nothing else has received it yet.
  if (IsDisposed() || !HasRecord() || !patternLoads_.IsLatest(ticket)) {
    image->Dispose();
    co_return;
  }
  // Held in members so that file and image outlive this coroutine; the record is handed only the
  // inner image.
  patternFile_ = file;
  patternImage_ = image;
  textBrushInfo_->ImageFill(image->InnerUImage());
  AddBrush();
}

// ---- the overlay ----

void TextSpriteViewModel::ApplySettings() {
  // Typed text comes first, then the text already held, then an empty string; "  Hi " is stored as
  // "Hi".
  text_ = Trimmed(inputText_ ? *inputText_ : text_.value_or(""));
  // Comes before the record check, so the layer row gets its title even while there is nothing to
  // draw on.
  if (LayerItemModel()) LayerItemModel()->LayerTitleKey(text_);
  if (!HasRecord()) return;
  textBrushInfo_->SetText(*text_);
  // With the list emptied, AddBrush no longer finds a waiting brush in it and queues a new one for
  // the new text.
  DxLayer()->ClearAllBrushes();
  AddBrush();
  SetLayerSize();
  DxLayer()->Alpha(1.0F);
}

// Turns the box into the record's units: a width of 400 with S() at 2 and ScaleX() at 2 gives 100.
// The record is used without a check, so it must exist, and neither scale may be zero.
void TextSpriteViewModel::SetLayoutToBox() {
  textBrushInfo_->SetLayoutSize(Width() / S() / ScaleX(), Height() / S() / ScaleY());
}

void TextSpriteViewModel::OnAlignment(double dx) {
  // Both sides move in by dx: a width of 200 with dx 10 becomes 180 and the position shifts by 10.
  // A negative dx widens the box.
  const float width = std::max(MinSpriteSize(), static_cast<float>(Width() - 2.0 * dx));
  Width(width);
  // At the smallest width the box stops and no longer moves sideways.
  if (width != MinSpriteSize()) CanvasLeft(CanvasLeft() + dx);
  if (!HasRecord()) return;
  // The layout width goes first, because line breaks decide the text height that SetLayerSize
  // reads.
  SetLayoutToBox();
  SetLayerSize();
}

std::int32_t TextSpriteViewModel::GetAlignment() const {
  // Translates the record's numbering into the one callers expect: left 0 gives 1, right 1 gives
  // 2, and centre or anything else gives 0.
  switch (alignment_) {
    case 0:
      return 1;
    case 1:
      return 2;
    default:
      return 0;
  }
}

// ---- the engine ----

void TextSpriteViewModel::CreateResources() {
  // A keystroke renders and re-fits: the layout built for the first serves the others.
  if (builtVersion_ != 0 && textBrushInfo_->Version() == builtVersion_) return;
  textBrushInfo_->CreateResources(DrawingService()->GetContext());
  // Read after the build, so a version change made by the build itself would not count as a new
  // edit. Zero stands for "nothing built yet".
  builtVersion_ = textBrushInfo_->Version();
}

void TextSpriteViewModel::AddBrush() {
  AssertUiThread();
  if (!HasRecord()) return;
  auto& layer = *DxLayer();
  // Runs before the check for a waiting brush, since that brush draws from the same record and
  // needs its layout up to date even when no new brush is added.
  CreateResources();
  // The brush still waiting draws the record as it is when the frame comes.
  if (const auto waiting = textBrush_.lock()) {
    // Being alive is not enough: a brush can outlast its place in the layer, for example after
    // ClearAllBrushes, and would then never draw the change.
    const auto& brushes = layer.Brushes();
    if (std::find(brushes.begin(), brushes.end(), waiting) != brushes.end()) return;
  }
  auto brush = std::make_shared<Inkora::TextBrush>(textBrushInfo_);
  textBrush_ = brush;
  layer.AddBrush(brush);
  // The callback holds the sprite weakly, so a brush does not keep a discarded sprite alive.
  std::weak_ptr<TextSpriteViewModel> weak = std::static_pointer_cast<TextSpriteViewModel>(shared_from_this());
  brush->drawCompleted([weak] {
    if (const auto self = weak.lock()) self->UpdateBanner();
  });
  brush->End();
}

void TextSpriteViewModel::SetLayerSize() {
  AssertUiThread();
  // Opened for the height change below and locked again once the new texture is in place.
  IsSpriteDimensionLocked(false);
  if (!HasRecord()) return;
  auto& layer = *DxLayer();
  const float s = S();
  const float oldHeight = Height();
  // The height below must come from the current layout, so it is rebuilt first if the record
  // changed.
  CreateResources();
  Height(textBrushInfo_->GetTextHeight() * s * ScaleY());
  // The box keeps its top edge and grows or shrinks downward along its own turned axis.
  const double theta = Rotation() * std::numbers::pi / 180.0;
  // The translation moves the box's centre, hence half the change. Growing from 100 to 140 gives d
  // = -20; with s at 2 and no rotation, y rises by 10 and x stays. At 90 degrees x falls by 10
  // instead.
  const double d = (oldHeight - Height()) * 0.5;
  layer.TranslationY(static_cast<float>(layer.TranslationY() - std::cos(theta) * d / s));
  layer.TranslationX(static_cast<float>(layer.TranslationX() + std::sin(theta) * d / s));
  using Platform::Runtime::CheckedTruncate;
  // The texture is sized in layer units, the box divided by S() and scale, and never drops below
  // one pixel each way.
  const auto width = std::max(1, CheckedTruncate<std::int32_t>(Width() / s / ScaleX(), 1));
  const auto height = std::max(1, CheckedTruncate<std::int32_t>(Height() / s / ScaleY(), 1));
  auto image = ImageConverter().CreateUImage(
      std::make_shared<Inkora::BitmapInfo>(static_cast<float>(width), static_cast<float>(height)));
  // Remembered before SetTexture replaces it, and unloaded only once the layer has the new image.
  const auto old = layer.GetTexture();
  SetTextureImage(image);
  layer.SetTexture(image->InnerUImage());
  // The new texture is made from a size alone, so the text has to be drawn into it again.
  AddBrush();
  if (old && old != image->InnerUImage() && old->IsLoaded()) old->Unload();
  IsSpriteDimensionLocked(true);
}

// ---- overrides ----

TextSpriteViewModel::Task TextSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  Font(nullptr);
  // The path and name are joined into the form SetFont splits. With both missing the key is "#",
  // which loads the default font. The load is not awaited, so this task can finish before the font
  // is in place.
  if (resource) {
    const std::string key = resource->FontPath.value_or("") + "#" + resource->FontName.value_or("");
    (void)SetFont(std::make_shared<SettingItemHelper>(std::nullopt, key));
  }
  co_return;
}

// The arguments are not used. A size that is already set, even in one direction, is kept;
// otherwise the box is twice as wide as it is high.
void TextSpriteViewModel::SetInitialSize(float, float) {
  if (Width() != 0 || Height() != 0) return;
  Width(2 * minTextSize_);
  Height(minTextSize_);
}

void TextSpriteViewModel::DisposeAdditionalResources() {
  if (textBrushInfo_) textBrushInfo_->DXDispose();
  // From here on HasRecord is false, so the setter call below and loads still under way leave the
  // record alone.
  textBrushInfo_.reset();
  // A fresh event drops all subscribers at once.
  clickOut_ = std::make_unique<Platform::Runtime::Event<>>();
  font_.reset();
  StrokeColorBrush(nullptr);
  patternImage_.reset();
}

TextSpriteViewModel::Task TextSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(resource ? resource->LayerItemTitle : std::nullopt);
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  LayerItemModel(row);
  UpdateBanner();
  co_return;
}

Platform::Threading::Task<TextSpriteViewModel::Image> TextSpriteViewModel::GenerateTexture(Resource resource) {
  if (resource) {
    text_ = resource->Text;
    const float size = resource->FontSize;
    // Zero, a negative number, NaN or infinity gives the fallback size, and anything larger is
    // capped at MaxInitialFontSize.
    FontSize(std::isfinite(size) && size > 0 ? std::min(size, MaxInitialFontSize) : FallbackFontSize);
  }
  CanvasSize source = DrawingService()->SwapChainSourceSize();
  // Written as a negation so that NaN also falls through to the current size.
  if (!(source.Width >= 1 && source.Height >= 1)) source = DrawingService()->SwapChainCurrentSize();
  co_return ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(source.Width, source.Height));
}

TextSpriteViewModel::Task TextSpriteViewModel::AdjustAndAddDxLayer() {
  // The layer joins the drawing before the font is awaited, so it is there without text while a
  // download runs.
  DrawingService()->AddLayer(DxLayer());
  const auto& resource = ResourceContext();
  std::string address = resource && resource->FontPath ? *resource->FontPath : std::string();
  if (address.empty()) address = DefaultFont;
  // Not caught here: a font that cannot be resolved fails this task, and no record is created.
  const std::string file = co_await ResolveFont(address);
  // A downloaded font is known by its installed file from now on.
  fontPath_ = IsWebFont(address) ? file : address;
  CanvasSize source = DrawingService()->SwapChainSourceSize();
  if (!(source.Width >= 1 && source.Height >= 1)) source = DrawingService()->SwapChainCurrentSize();
  const float s = S();
  // A source 1000 wide gives a minimum of 500 and a starting box of 1000 by 500.
  minTextSize_ = source.Width * 0.5F;
  Width(2 * minTextSize_);
  Height(minTextSize_);
  text_ = !text_ || text_->empty() ? std::string(Placeholder) : Trimmed(*text_);
  auto record = std::make_shared<Inkora::TextBrushInfo>();
  record->SetLayoutSize(Width() / s, Height() / s);
  record->SetResources(Argb(Platform::Graphics::Colors::Black()), file, FontSize() / s, *text_);
  // Published only when filled in, because from this line on HasRecord lets the styling methods
  // through.
  textBrushInfo_ = record;
  // A new record could carry the same version number as an earlier one; zero forces the build,
  // which must precede the reads of name, baseline and length.
  builtVersion_ = 0;
  CreateResources();
  fontName_ = record->GetFontName();
  baseLine_ = record->GetBaseLine();
  // The box hugs the laid-out text.
  Width(record->GetTextLength() * s);
  SetLayerSize();
  // The layout still has the wide starting size; now it takes the width and height of the fitted
  // box.
  SetLayoutToBox();
  AddBrush();
}

void TextSpriteViewModel::Activate() {
  CanExpandBtn(true);
  MiddleManipulation(true);
  CanRotationBtn(true);
  CanSkewBtn(true);
  Mode(Modes::ObjectMode);
  ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                   ManipulationModes::Scale);
}

void TextSpriteViewModel::Deactivate() { SwitchFrameOff(); }

// ---- initial values ----

void TextSpriteViewModel::ApplyTemplateScale(float sx, float sy) {
  // The negated test refuses NaN along with zero and negative numbers.
  if (!(sx > 0) || !(sy > 0)) return SettingsValues::LogSkipped(Contexts::TemplateScale, "a scale is not above 0");
  Width(Width() * sx);
  // This height only feeds the layout size and the top-edge shift; SetLayerSize then replaces it
  // with the height of the text.
  Height(Height() * sy);
  SetLayoutToBox();
  SetLayerSize();
}

void TextSpriteViewModel::ApplyScale(float sx, float sy) {
  if (!(sx > 0) || !(sy > 0)) return SettingsValues::LogSkipped(Contexts::Scale, "a scale is not above 0");
  const float s = S();
  ScaleX(sx * s);
  ScaleY(sy * s);
  // The box grows with the scale while the layout keeps its width: 100 wide, S() 2 and sx 1.5 give
  // ScaleX 3 and a width of 300, and SetLayoutToBox returns 300 / 2 / 3 = 50, the same as 100 / 2
  // before.
  Width(ScaleX() * Width());
  Height(ScaleY() * Height());
  SetLayoutToBox();
  SetLayerSize();
}

void TextSpriteViewModel::ApplyPositionAndSize(float x, float y) {
  const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
  // Converts a top-left corner into an offset between centres: x 100 on a board 1000 wide with a
  // box of 200 gives 100 - 500 + 100 = -300. It needs the final box size.
  CanvasLeft(x - board.Width * 0.5 + Width() * 0.5);
  CanvasTop(y - board.Height * 0.5 + Height() * 0.5);
}

void TextSpriteViewModel::ApplyPosition(float x, float y) {
  const CanvasSize view = DrawingService()->SwapChainCurrentSize();
  const float s = S();
  // Here the point is the centre itself, so the box size plays no part, and the result is
  // multiplied by S(): x 600 in a view of 1000 with S() at 2 gives 200.
  CanvasTop((y - view.Height * 0.5) * s);
  CanvasLeft((x - view.Width * 0.5) * s);
}

void TextSpriteViewModel::ApplyShadowOffset(float x, float y) {
  CoordinateX(x * 10);
  CoordinateY(y * 10);
}

void TextSpriteViewModel::ApplyTwoNumbers(const char* key, const std::string& text,
                                          void (TextSpriteViewModel::*apply)(float, float)) {
  // Compared through string_view so that the text of the key counts, not its pointer.
  const auto separator =
      std::string_view(key) == Contexts::PositionAndSize ? NumberSeparator::WhiteSpace : NumberSeparator::SingleBlank;
  const auto numbers = SettingsValues::TwoNumbers(text, separator);
  // A malformed pair is logged and skipped, so the remaining settings still apply.
  if (!numbers) return SettingsValues::LogSkipped(key, "'" + text + "' does not hold two numbers");
  (this->*apply)(numbers->first, numbers->second);
}

TextSpriteViewModel::Task TextSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  // Needs the record and layer from AdjustAndAddDxLayer: several branches use them without a
  // check. Width and template scale come before the position and size, which is computed from the
  // box they leave.
  if (settings) {
    auto has = [&settings](const char* key) { return settings->ContainsKey(key); };
    auto number = [&settings](const char* key) { return settings->GetFloatValue(key); };
    auto text = [&settings](const char* key) { return settings->GetStringValue(key); };
    auto brush = [&settings](const char* key) {
      return std::make_shared<Platform::UI::SolidColorBrush>(SettingsValues::ColorOf(settings->Item(key)));
    };
    if (has(Contexts::Opacity)) Opacity(number(Contexts::Opacity));
    if (has(Contexts::FillOpacity)) BackgroundOpacity(number(Contexts::FillOpacity));
    if (has(Contexts::BlendingMode)) BlendMode(text(Contexts::BlendingMode));
    if (has(Contexts::Rotate)) Rotate(number(Contexts::Rotate));
    if (has(Contexts::LetterSpacing)) CharSpacing(number(Contexts::LetterSpacing));
    if (has(Contexts::LineSpacing)) LineSpacing(number(Contexts::LineSpacing));
    if (has(Contexts::Width)) {
      const float width = number(Contexts::Width);
      // A width that is not finite is logged, while zero is passed over silently and keeps the
      // fitted box.
      if (!std::isfinite(width)) {
        SettingsValues::LogSkipped(Contexts::Width, "the width is not finite");
      } else if (width != 0) {
        Width(width);
        SetLayoutToBox();
        SetLayerSize();
      }
    }
    if (has(Contexts::TemplateScale))
      ApplyTwoNumbers(Contexts::TemplateScale, text(Contexts::TemplateScale), &TextSpriteViewModel::ApplyTemplateScale);
    if (has(Contexts::PositionAndSize))
      ApplyTwoNumbers(Contexts::PositionAndSize, text(Contexts::PositionAndSize),
                      &TextSpriteViewModel::ApplyPositionAndSize);
    if (has(Contexts::Scale)) ApplyTwoNumbers(Contexts::Scale, text(Contexts::Scale), &TextSpriteViewModel::ApplyScale);
    // Runs after the position-and-size pair, so when both are present this one decides where the
    // sprite stands.
    if (has(Contexts::Position))
      ApplyTwoNumbers(Contexts::Position, text(Contexts::Position), &TextSpriteViewModel::ApplyPosition);
    // Presence alone mirrors: the stored value is not read.
    if (has(Contexts::MirrorHorizontal)) DxLayer()->FlipHorizontal();
    if (has(Contexts::MirrorVertical)) DxLayer()->FlipVertical();
    if (has(Contexts::Color)) ColorBrush(brush(Contexts::Color));
    if (has(Contexts::StrokeColor)) StrokeColorBrush(brush(Contexts::StrokeColor));
    if (has(Contexts::ShadowColor)) DxLayer()->ShadowColor(SettingsValues::ColorOf(settings->Item(Contexts::ShadowColor)));
    // Stored at ten times the value used: 25 becomes 2.5.
    if (has(Contexts::Thickness)) Thickness(number(Contexts::Thickness) / 10.0F);
    if (has(Contexts::TextAlignment))
      TextAlignment(std::make_shared<SettingItemHelper>(std::nullopt, text(Contexts::TextAlignment)));
    if (has(Contexts::ShadowOffset))
      ApplyTwoNumbers(Contexts::ShadowOffset, text(Contexts::ShadowOffset), &TextSpriteViewModel::ApplyShadowOffset);
    if (has(Contexts::ShadowOpacity)) DxLayer()->SetShadowOpacity(number(Contexts::ShadowOpacity) / 100.0F);
  }
  AddBrush();
  co_return;
}

}  // namespace LumivaPro::Editor

// The names match those the setters pass to SetProperty, so change notices reach the bound
// controls; rename both together.
PLATFORM_TYPE(LumivaPro::Editor::TextSpriteViewModel) {
  using S = LumivaPro::Editor::TextSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the settings panel's templates bind two-way.
  type.Property("FontSize", &S::FontSize, &S::FontSize);
  type.Property("Thickness", &S::Thickness, &S::Thickness);
  type.Property("LineSpacing", &S::LineSpacing, &S::LineSpacing);
  type.Property("BackgroundOpacity", &S::BackgroundOpacity, &S::BackgroundOpacity);
  type.Property("Font", &S::Font, &S::Font);
  type.Property("TextAlignment", &S::TextAlignment, &S::TextAlignment);
  type.Property("StrokeColorBrush", &S::StrokeColorBrush, &S::StrokeColorBrush);
  type.Property("BackgroundColorBrush", &S::BackgroundColorBrush, &S::BackgroundColorBrush);
  type.Property("PatternUrl", &S::PatternUrl, &S::PatternUrl);
}
