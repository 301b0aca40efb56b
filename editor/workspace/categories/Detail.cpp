/*
 * Answers questions about a catalogue item from its stored text: its id, its kinds, the address to
 * download, its title and its texture layers. Kinds are kept as text and parsed on request, and
 * the id and download address each have a second field to fall back on. The JSON table and the
 * type registration at the end expose the item to catalogue files and to the settings panel.
 */
#include "editor/workspace/categories/Detail.h"

#include "editor/document/CanvasValues.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::Editor::Categories {

using LumivaPro::Editor::ToolType;

// Only the answer falls back: detailId itself stays empty, and DetailUid is never copied into it.
Detail::Text Detail::DetailId() const {
  if (!detailId || detailId->empty()) return DetailUid;
  return detailId;
}

ToolType Detail::ItemType() const {
  return LumivaPro::Editor::ParseToolType(itemType.value_or("")).value_or(ToolType::None);
}

DetailType Detail::DetailType() const {
  // The type needs its namespace here because inside the class the plain name DetailType means
  // this method.
  return ParseDetailType(detail_type.value_or("")).value_or(Categories::DetailType::None);
}

Detail::Text Detail::ItemDownloadUrl() const {
  using LumivaPro::Editor::CanvasValues;
  bool large = false;
  // Without a fitted board large stays false, which selects the 1024 address.
  if (const auto board = CanvasValues::SwapChainActualSize()) {
    const float scale = CanvasValues::SwapChainScaleStatic();
    // Dividing by the scale gives the size the board has at scale 1, and one side reaching 2048 is
    // enough. A side of 1024 at scale 0.5 counts as 2048 and is large; a side of 3000 at scale 1.5
    // counts as 2000 and is not.
    large = board->Width / scale >= 2048 || board->Height / scale >= 2048;
  }
  const Text& chosen = large ? resource_url_2048 : resource_url_1024;
  const Text& other = large ? resource_url_1024 : resource_url_2048;
  if (chosen && !chosen->empty()) return chosen;
  if (other && !other->empty()) return other;
  // Both addresses are null or empty here, so callers have to expect either form.
  return chosen;
}

std::string Detail::title() const {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(title_).value_or("");
}

void Detail::title(Text value) {
  title_ = std::move(value);
  NotifyPropertyChanged("title");
}

std::vector<Detail::Item> Detail::TextureItems() const {
  std::vector<Item> result;
  if (!items) return result;
  for (const auto& item : *items) {
    // A null entry still yields an empty Item, so that positions in the result match positions in
    // items.
    if (item) result.push_back({item->resource_url, item->blending});
    else result.push_back({});
  }
  return result;
}

// An empty list or a name without a match gives null; only a null list throws. Null entries and
// details without a name are passed over, and among duplicates the first in list order wins.
std::shared_ptr<Detail> Detail::GetDetail(const List& source, const std::string& name) {
  if (!source) throw Platform::Runtime::ArgumentNullException("source");
  for (const auto& detail : *source) {
    if (detail && detail->name && Platform::Runtime::Ascii::EqualsIgnoreCase(*detail->name, name)) return detail;
  }
  return nullptr;
}

const Platform::Json::Members<Detail>& Detail::JsonMembers() {
  using Platform::Json::Members;
  // "DetailId" writes the same text as "detailId", so a file with "DetailId" 7 and "detailId" 9
  // ends with 9. The key "title" maps to title_, which keeps the unlocalized text in JSON.
  // iconFile, Result, file and IsFromShop are left out because they exist only at run time.
  static const auto members = Members<Detail>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Field("itemType", &Detail::itemType)
                                  .Field("Type", &Detail::Type)
                                  .Field("detailId", &Detail::detailId)
                                  .Property("DetailId", &Detail::DetailId, &Detail::DetailId)
                                  .Field("MyStickersPrivacyType", &Detail::MyStickersPrivacyType)
                                  .Field("DetailUid", &Detail::DetailUid)
                                  .Field("stretch", &Detail::stretch)
                                  .Field("icon_url", &Detail::icon_url)
                                  .Field("sketch_url", &Detail::sketch_url)
                                  .Field("person_url", &Detail::person_url)
                                  .Field("icon_path", &Detail::icon_path)
                                  .Field("resource_url_1024", &Detail::resource_url_1024)
                                  .Field("resource_url_2048", &Detail::resource_url_2048)
                                  .Field("detail_type", &Detail::detail_type)
                                  .Field("fill_color", &Detail::fill_color)
                                  .Field("resource_portrait_url", &Detail::resource_portrait_url)
                                  .Field("resource_landscape_url", &Detail::resource_landscape_url)
                                  .Field("position", &Detail::position)
                                  .Field("resource_url", &Detail::resource_url)
                                  .Field("blending", &Detail::blending)
                                  .Field("resources_info", &Detail::resources_info)
                                  .Field("name", &Detail::name)
                                  .Field("title", &Detail::title_)
                                  .Field("items", &Detail::items);
  return members;
}

}  // namespace Lumiva::Editor::Categories

// The lists of the settings panel show an item by its icon.
PLATFORM_TYPE(Lumiva::Editor::Categories::Detail) {
  using Lumiva::Editor::Categories::Detail;
  type.Base<Lumiva::BindableBase>();
  // Bindings use the name "iconUrl", while the JSON key for the same value is "icon_url".
  type.Property("iconUrl", &Detail::iconUrl);
}
