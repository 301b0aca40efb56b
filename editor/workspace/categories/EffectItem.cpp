/*
 * Gives a catalogue effect its JSON member table, its localized title and colour, and its change
 * notices. Reading the catalogue leaves a text-table key in _title, and title() looks that key up
 * again on each call, so no translated text is stored.
 */
#include "editor/workspace/categories/EffectItem.h"

#include "platform/runtime/TypeBuilder.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::Editor::Categories {

std::string EffectItem::title() const {
  if (!_title) return "";
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(_title).value_or(*_title);
}

void EffectItem::title(Text value) {
  _title = std::move(value);
  // Notified after the store, so a listener that reads title() back gets the text of the new key.
  NotifyPropertyChanged("title");
}

std::string EffectItem::BackColor() const {
  return effect_title_color ? "#" + *effect_title_color : std::string("#64000000");
}

void EffectItem::Thumbnail(std::shared_ptr<Platform::Imaging::WriteableBitmap> value) {
  thumbnail_ = std::move(value);
  NotifyPropertyChanged("Thumbnail");
}

const Platform::Json::Members<EffectItem>& EffectItem::JsonMembers() {
  using I = EffectItem;
  // The "title" key is tied to _title itself and not to the title setter. The content and
  // thumbnail_ fields have no row, so they are not part of the catalogue's JSON.
  static const auto members = Platform::Json::Members<I>(Platform::Json::Policy::DataMembers)
                                  .Field("effect_name", &I::effect_name)
                                  .Field("effect_title_color", &I::effect_title_color)
                                  .Field("effect_type", &I::effect_type)
                                  .Field("new_badge", &I::new_badge)
                                  .Field("prefetch_effect", &I::prefetch_effect)
                                  .Field("texture", &I::texture)
                                  .Field("json_url", &I::json_url)
                                  .Field("title", &I::_title)
                                  .Field("icon", &I::icon);
  return members;
}

}  // namespace Lumiva::Editor::Categories

PLATFORM_TYPE(Lumiva::Editor::Categories::EffectItem) { type.Base<Lumiva::BindableBase>(); }
