#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/IEffectTexture.h"
#include "editor/workspace/categories/DetailType.h"
#include "foundation/io/VFile.h"
#include "platform/json/Members.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"
#include "shell/ToolType.h"

namespace Lumiva::Editor::Categories {

// One item of a content catalogue: a sticker, brush, mask, background, pattern, effect texture.
// Read with its members in ordinal order of their keys, so that "detailId" wins over "DetailId".
// An effect-texture entry reaches the LUT effect sprite as its IEffectTexture.
class Detail : public BindableBase, public LumivaPro::Editor::IEffectTexture {
 public:
  using Text = std::optional<std::string>;
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Detail>>>;

  // Files the application attaches at run time; they are not part of a catalogue file.
  std::shared_ptr<IO::VFile> iconFile;
  Text itemType;
  LumivaPro::Editor::ToolType Type = LumivaPro::Editor::ToolType::None;
  std::shared_ptr<IO::VFile> Result;
  Text detailId;
  Text MyStickersPrivacyType;
  std::shared_ptr<IO::VFile> file;
  Text DetailUid;
  Text stretch;
  Text icon_url;
  Text sketch_url;
  Text person_url;
  Text icon_path;
  // For canvases below 2048 pixels a side.
  Text resource_url_1024;
  // For canvases of 2048 pixels and more.
  Text resource_url_2048;
  Text detail_type;
  Text fill_color;
  Text resource_portrait_url;
  Text resource_landscape_url;
  Text position;
  Text resource_url;
  Text blending;
  Text resources_info;
  Text name;
  // Nested items: the layers of a multi-layer item.
  List items;
  // Not stored: the item comes from a downloaded shop package.
  bool IsFromShop = false;

  // DetailUid while detailId is null or empty, else detailId.
  Text DetailId() const;
  void DetailId(Text value) { detailId = std::move(value); }
  // itemType as a tool name (letter case counts), None when it names none.
  LumivaPro::Editor::ToolType ItemType() const;
  // detail_type as a kind name (letter case counts), None when it names none.
  Categories::DetailType DetailType() const;
  Text iconUrl() const { return icon_url; }
  // The address for the current board: resource_url_2048 when the fitted board is 2048 pixels or
  // more on a side, else resource_url_1024; before the first fit the smaller one. An empty chosen
  // address gives the other, since a control ignores "" and the user's tap would do nothing.
  Text ItemDownloadUrl() const;
  const Text& Name() const { return name; }
  // The text of the key the title names (the title itself when no key has that name).
  std::string title() const;
  void title(Text value);
  // The title as written in the catalogue, before the text table is asked.
  std::optional<std::string> TitleKey() const override { return title_; }
  // Each nested item's resource_url and blending; none without items.
  std::vector<Item> TextureItems() const override;

  // The first detail named `name` ignoring letter case, or null. A null list is an
  // ArgumentNullException.
  static std::shared_ptr<Detail> GetDetail(const List& source, const std::string& name);

  static const Platform::Json::Members<Detail>& JsonMembers();

 private:
  Text title_ = std::string();
};

}  // namespace Lumiva::Editor::Categories
