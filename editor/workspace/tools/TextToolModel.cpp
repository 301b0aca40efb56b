/*
 * Turns a chosen group into new text layers, or lends its style to the text sprite now selected.
 * Which of the two happens is settled once for the whole group: new layers need a non-empty text
 * in every item, while a single item without one sends the group's first item to the current
 * sprite instead. Titles are written to the items before the document generates its sprites from
 * them.
 */
#include "editor/workspace/tools/TextToolModel.h"

#include <algorithm>

#include "editor/document/SpritesModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

TextToolModel::TextToolModel() = default;
TextToolModel::~TextToolModel() = default;

void TextToolModel::ProvideServices() { ProvideRow<TextToolModel>(ToolKind::TextToolModel); }

std::string TextToolModel::LayerTitle() const { return ToolResources::Localized("category_text"); }

void TextToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("TextExplorerViewModel")); }

ToolModelBase::Task TextToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                          Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  // An empty group passes this test, since there is no item to fail it, and so goes on to
  // GenerateSprite rather than to the restyling.
  const bool allHaveText = std::all_of(group.ResourceItems.begin(), group.ResourceItems.end(), [](const auto& item) {
    return item && item->Text && !item->Text->empty();
  });
  if (!allHaveText) {
    // A style without a text restyles the text being edited, if any.
    auto text = std::dynamic_pointer_cast<TextSpriteViewModel>(spritesModel->CurrentSprite());
    if (!text) co_return;
    const auto item = ToolResources::FirstItem(group);
    co_await text->ApplySettingsOnSprite(item);
    co_return;
  }
  // A single text takes no number, so the first group of several ends in 1 however many single
  // texts came before it.
  if (group.ResourceItems.size() >= 2) group.GroupTitle = ToolResources::Numbered("category_text", ++groupCounter_);
  for (const auto& item : group.ResourceItems) item->LayerItemTitle = item->Text;
  co_await spritesModel->GenerateSprite(groupResource);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::TextToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
