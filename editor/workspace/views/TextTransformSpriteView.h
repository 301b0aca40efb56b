#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/views/NewTransformSpriteView.h"

namespace Platform::UI {
class RichEditBox;
class RoutedEventArgs;
}  // namespace Platform::UI
namespace LumivaPro::Editor {
class TextSpriteViewModel;
}

namespace LumivaPro::Views {

// The frame of a text sprite: a double tap on the body puts a rich text box over the frame in
// which the user types the text in place (the layer hides meanwhile); the sprite's click-out
// stores the typed text and brings the frame back; the align handle drags the text's width.
class TextTransformSpriteView : public NewTransformSpriteView {
 public:
  static constexpr const char* BoxStyleKey = "RichEditBoxStyle";

  static std::shared_ptr<TextTransformSpriteView> Create();
  TextTransformSpriteView() = default;

  // The box while the frame is loaded.
  const std::shared_ptr<Platform::UI::RichEditBox>& TextBox() const { return box_; }

  void OnAlign(double dx) override;
  void OnDoubleTapped(Platform::UI::DoubleTappedRoutedEventArgs& e) override;
  void OnRender(Platform::UI::Point point) override;
  void OnClickOut();
  void TextBox_TextChanged(const Sender& sender, Platform::UI::RoutedEventArgs& e);

  // The box's font family for a text sprite's font: the font file it uses, "file#Name", when
  // the path names a file in the application's folders (an application URI or a path inside
  // them); otherwise none, and the box keeps its default font.
  static std::optional<std::string> FontFamilyFor(const std::optional<std::string>& fontPath,
                                                  const std::optional<std::string>& fontName);

 protected:
  void OnViewLoaded() override;
  void OnViewUnloaded() override;

 private:
  std::shared_ptr<Editor::TextSpriteViewModel> TextSprite() const;
  // InputText, or the sprite's text while nothing was typed.
  static std::string CurrentText(const Editor::TextSpriteViewModel& sprite);

  std::shared_ptr<Platform::UI::RichEditBox> box_;
  std::weak_ptr<Editor::TextSpriteViewModel> clickOutSource_;
  Platform::Runtime::EventToken textChanged_, contextMenu_, clickOut_;
  bool textAttached_ = false;
};

}  // namespace LumivaPro::Views
