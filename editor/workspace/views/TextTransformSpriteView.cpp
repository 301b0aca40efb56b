/*
 * Lets the user edit a text sprite in place. Loading puts a rich text box into the frame's content
 * control and subscribes to the sprite's click-out. A double tap copies the sprite's text and look
 * into the box and switches the sprite to edit mode; typing can raise the sprite's height;
 * click-out writes the text back and collapses the box. The box exists only between load and
 * unload, so the editing handlers return early when it or the text sprite is absent.
 */
#include "editor/workspace/views/TextTransformSpriteView.h"

#include <algorithm>
#include <filesystem>

#include "editor/document/CanvasValues.h"
#include "editor/document/TextSpriteViewModel.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/input/ContextMenuEventArgs.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/text/RichEditBox.h"
#include "platform/ui/text/TextCharacterFormat.h"
#include "platform/ui/text/TextDocument.h"
#include "platform/ui/text/TextEditing.h"
#include "platform/ui/text/TextRange.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Editor::TextSpriteViewModel;
using Platform::Storage::ApplicationData;
using Platform::Storage::PathResolver;

namespace {

// Whether `path` lies in `folder` (both made absolute and normal; no ".." can climb out).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // The comparison is purely lexical and does not touch the disk. With the folder /a/b, the path
  // /a/b/f.ttf becomes f.ttf and passes, while /a/c/f.ttf becomes ../c/f.ttf and fails on its
  // first component. An empty result means no relative path exists, for example between different
  // roots.
  const auto normal = path.lexically_normal();
  const auto root = folder.lexically_normal();
  const auto relative = normal.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// An application URI is converted directly; any other path must resolve into the package, local or
// temporary folder. No match and a thrown exception both end as nullopt, so callers need no
// handling of their own.
std::optional<std::filesystem::path> ApplicationFontFile(const std::string& fontPath) {
  try {
    if (PathResolver::IsApplicationUri(fontPath)) return PathResolver::FromApplicationUri(fontPath);
    const std::filesystem::path path = PathResolver::Resolve(fontPath);
    for (const auto& folder : {ApplicationData::PackageFolderPath(), ApplicationData::LocalFolderPath(),
                               ApplicationData::TemporaryFolderPath()})
      if (IsInsideFolder(path, folder)) return path;
  } catch (const std::exception&) {
    // A path the resolver refuses (a ".." segment, say) names no font of ours.
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<TextTransformSpriteView> TextTransformSpriteView::Create() {
  auto view = std::make_shared<TextTransformSpriteView>();
  // Initialisation gets a view that a shared_ptr already owns; inside the constructor
  // shared_from_this would not work yet.
  Initialise(view);
  return view;
}

std::optional<std::string> TextTransformSpriteView::FontFamilyFor(const std::optional<std::string>& fontPath,
                                                                  const std::optional<std::string>& fontName) {
  if (!fontPath || fontPath->empty()) return std::nullopt;
  const auto file = ApplicationFontFile(*fontPath);
  if (!file) return std::nullopt;
  // The file /fonts/a.ttf with the name Demo gives "/fonts/a.ttf#Demo"; without a name the string
  // ends at the "#".
  return file->string() + "#" + fontName.value_or("");
}

std::shared_ptr<TextSpriteViewModel> TextTransformSpriteView::TextSprite() const {
  return std::dynamic_pointer_cast<TextSpriteViewModel>(ViewModel());
}

std::string TextTransformSpriteView::CurrentText(const TextSpriteViewModel& sprite) {
  // An InputText that is set but empty still wins, so text the user cleared does not come back
  // from ShownText.
  if (sprite.InputText()) return *sprite.InputText();
  return sprite.ShownText().value_or("");
}

void TextTransformSpriteView::OnViewLoaded() {
  NewTransformSpriteView::OnViewLoaded();
  // A second load without an unload between them would otherwise replace the box and subscribe to
  // click-out twice.
  if (textAttached_) return;
  textAttached_ = true;
  box_ = std::make_shared<RichEditBox>();
  if (const auto style = ApplicationResources::Current()->TryLookup(BoxStyleKey))
    box_->Style(style->As<std::shared_ptr<Platform::UI::Style>>());
  AdvancedContentControl()->Content(box_);
  box_->Document()->SetText(TextSetOptions::None, "");
  // Marking the event handled keeps the box's default context menu from opening.
  contextMenu_ = box_->ContextMenuOpening.add([](const auto&, ContextMenuEventArgs& e) { e.Handled(true); });
  textChanged_ = box_->TextChanged.add([this](const auto& sender, RoutedEventArgs& e) { TextBox_TextChanged(sender, e); });
  if (const auto sprite = TextSprite()) {
    clickOut_ = sprite->ClickOutEventHandler().add([this] { OnClickOut(); });
    // The token belongs to this sprite's event. Remembering the sprite lets unload unsubscribe
    // from the right one even if the view model has changed by then, and the weak pointer does not
    // keep it alive.
    clickOutSource_ = sprite;
    const auto length = Utf8Characters::Count(CurrentText(*sprite));
    box_->Document()->Selection()->SetRange(length, length);
    box_->Focus(FocusState::Programmatic);
  }
}

void TextTransformSpriteView::OnViewUnloaded() {
  NewTransformSpriteView::OnViewUnloaded();
  if (!textAttached_) return;
  textAttached_ = false;
  // A sprite whose resources were released has a new, empty event: removing is harmless.
  if (const auto sprite = clickOutSource_.lock()) sprite->ClickOutEventHandler().remove(clickOut_);
  clickOutSource_.reset();
  if (box_) {
    box_->TextChanged.remove(textChanged_);
    box_->ContextMenuOpening.remove(contextMenu_);
  }
  // The content control holds its own reference to the box, so clearing box_ alone would leave the
  // box in the tree.
  AdvancedContentControl()->Content(Platform::Runtime::Value());
  box_.reset();
}

void TextTransformSpriteView::OnAlign(double dx) {
  if (const auto sprite = TextSprite()) sprite->OnAlignment(dx);
}

void TextTransformSpriteView::OnRender(Point point) {
  const auto sprite = ViewModel();
  // The qualified call bypasses virtual dispatch: the base RenderSprite runs even when the
  // sprite's class overrides it.
  if (sprite) sprite->SpriteViewModelBase::RenderSprite(point, sprite->DxLayer());
}

void TextTransformSpriteView::OnDoubleTapped(DoubleTappedRoutedEventArgs&) {
  const auto sprite = TextSprite();
  if (!box_ || !sprite) return;
  box_->Visibility(Visibility::Visible);
  // Edit mode takes away the expand and align buttons and all manipulation, so dragging in the
  // text does not move the frame. OnClickOut gives them back.
  sprite->EditMode(true);
  sprite->CanExpandBtn(false);
  sprite->CanAlignBtn(false);
  sprite->ManipulationMode(ManipulationModes::None);
  sprite->IsAdvancedContent(true);
  // The cast relies on GetAlignment using the same numeric values as TextAlignment.
  box_->TextAlignment(static_cast<TextAlignment>(sprite->GetAlignment()));
  box_->Width(sprite->Width());

  const std::string text = CurrentText(*sprite);
  const auto selection = box_->Document()->Selection();
  // Writing through the selection replaces only what is selected, so this counts on the box having
  // been emptied by OnViewLoaded or the last OnClickOut.
  selection->Text(std::string(Platform::Runtime::Ascii::Trim(text)));
  const auto length = Utf8Characters::Count(text);
  selection->SetRange(length, length);
  box_->Focus(FocusState::Programmatic);

  const auto format = selection->CharacterFormat();
  format->Underline(sprite->IsUnderline() ? UnderlineType::Single : UnderlineType::None);
  format->Bold(sprite->IsBold() ? FormatEffect::On : FormatEffect::Off);
  format->Italic(sprite->IsItalic() ? FormatEffect::On : FormatEffect::Off);
  // With LineSpacing 30, BaseLine 20, S() equal to 1 and ScaleX 2, the offset is 10 and the
  // position 20. Once BaseLine reaches LineSpacing, the whole 30 is used and the position is 60.
  float offset = sprite->LineSpacing();
  if (sprite->BaseLine() < sprite->LineSpacing())
    offset = std::abs(sprite->LineSpacing() - sprite->BaseLine() * Editor::S());
  format->Position(offset * sprite->ScaleX());

  // Without a usable font file the local value is cleared, otherwise the family from an earlier
  // edit would remain.
  if (const auto family = FontFamilyFor(sprite->FontPath(), sprite->FontName()))
    box_->FontFamily(*family);
  else
    box_->ClearValue(RichEditBox::FontFamilyProperty());
  box_->FontSize(sprite->FontSize() * sprite->ScaleX());
  if (sprite->ColorBrush()) box_->Foreground(sprite->ColorBrush());
  // The drawn text would otherwise show together with the text in the box.
  if (const auto& layer = sprite->DxLayer()) layer->Alpha(0);
}

void TextTransformSpriteView::OnClickOut() {
  const auto sprite = TextSprite();
  if (!sprite || !box_) return;
  // The text must be read before the box is emptied below, and stored before ApplySettings so that
  // it runs with the new InputText.
  sprite->InputText(box_->Document()->GetText(TextGetOptions::UseCrlf));
  sprite->ApplySettings();
  sprite->CanExpandBtn(true);
  sprite->MiddleManipulation(false);
  sprite->CanAlignBtn(true);
  box_->Document()->SetText(TextSetOptions::None, "");
  box_->Visibility(Visibility::Collapsed);
  sprite->EditMode(false);
  // Restores the gestures that OnDoubleTapped switched off.
  sprite->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                           ManipulationModes::Scale);
}

void TextTransformSpriteView::TextBox_TextChanged(const Sender&, RoutedEventArgs&) {
  const auto sprite = TextSprite();
  if (!sprite || !box_) return;
  box_->Focus(FocusState::Programmatic);
  const std::string text = box_->Document()->GetText(TextGetOptions::UseLf);
  // The range covers the whole text, so its rectangle gives the full text height. At a sprite
  // height of 80, a text 60 high changes nothing and one 95 high raises it to 95. The hit value is
  // only an output slot and is not read.
  const auto range = box_->Document()->GetRange(0, Utf8Characters::Count(text));
  Rect rect;
  int hit = 0;
  range->GetRect(PointOptions::Start, rect, hit);
  // The height only grows while typing: deleting lines leaves the box as large as it became.
  sprite->Height(std::max(sprite->Height(), static_cast<float>(rect.Height)));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::TextTransformSpriteView) {
  using V = LumivaPro::Views::TextTransformSpriteView;
  type.Base<LumivaPro::Views::NewTransformSpriteView>();
  // Instances made through the type system go through Create too, so they are initialised the same
  // way.
  type.Factory(&V::Create);
}
