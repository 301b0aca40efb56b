#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/categories/EffectTexture.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/json/Members.h"
#include "shell/BindableBase.h"

namespace Lumiva::Editor::Categories {

// One effect of a catalogue category, in the keys of the effect catalogue.
class EffectItem : public BindableBase {
 public:
  using Text = std::optional<std::string>;

  Text effect_name;
  // Hexadecimal digits without "#".
  Text effect_title_color;
  Text effect_type;
  Text new_badge;
  std::optional<bool> prefetch_effect;
  std::shared_ptr<EffectTexture> texture;
  Text json_url;
  // The title's key in the text table, as the catalogue has it under "title".
  Text _title;
  Text icon;
  // The key of the icon shown while the thumbnail is missing.
  std::string content = "NEditorLutIcon";

  // The text `_title` names; the key itself when the table has none, "" for none.
  std::string title() const;
  // Stores the key and notifies "title".
  void title(Text value);
  // "#" and the title colour, or "#64000000" without one.
  std::string BackColor() const;

  const std::shared_ptr<Platform::Imaging::WriteableBitmap>& Thumbnail() const { return thumbnail_; }
  void Thumbnail(std::shared_ptr<Platform::Imaging::WriteableBitmap> value);

  static const Platform::Json::Members<EffectItem>& JsonMembers();

 private:
  std::shared_ptr<Platform::Imaging::WriteableBitmap> thumbnail_;
};

}  // namespace Lumiva::Editor::Categories
