#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ILutEffectExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/LutEffectManager.h"
#include "foundation/io/VFile.h"
#include "network/records/EffectSettingsCategory.h"
#include "network/records/EffectSettingsItem.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"

namespace LumivaPro::ViewModels::ItemsExplorers {

// The filter tool's explorer: the filter catalogue in its categories, each filter shown as a
// thumbnail of the user's photo through its colour table, and the pick of one as a layer.
class LutEffectExplorerViewModel : public Explorers::ItemExplorerViewModelBase, public Explorers::ILutEffectExplorer {
 public:
  using CategoryList = Editor::LutEffectManager::CategoryList;
  using Effect = std::shared_ptr<Network::EffectSettingsItem>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Task = Platform::Threading::Task<void>;

  // Without a manager the process's own is used; tests give their own.
  explicit LutEffectExplorerViewModel(std::shared_ptr<Editor::LutEffectManager> manager = nullptr);

  const CategoryList& LutEffectCategory() const { return categories_; }
  void LutEffectCategory(CategoryList value);
  const Effect& SelectedItem() const { return selectedItem_; }
  // Raises on a change; any filter set, the same one again included, starts its pick.
  void SelectedItem(Effect value);
  bool IsQuick() const override { return isQuick_; }
  void IsQuick(bool value) override { isQuick_ = value; }
  File SourceFile() const override { return sourceFile_; }
  void SourceFile(File value) override { sourceFile_ = std::move(value); }
  const std::string& CategoryName() const { return categoryName_; }
  void CategoryName(std::string value) { categoryName_ = std::move(value); }
  // The latest thumbnail run's source; none before the first run.
  const std::shared_ptr<Platform::Threading::CancellationTokenSource>& CancellationRendering() const {
    return rendering_;
  }

  // Renders every filter's thumbnail from SourceFile. A run cancels the one before it; a failing
  // category is logged and skipped; the catalogue is fetched until it was had once.
  Task UpdateExplorer() override;
  void SelectLut(Effect item);
  // Stops a thumbnail run under way, quietly.
  void Dispose() override;

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<LutEffectExplorerViewModel> Self();
  Platform::Threading::FireAndForget StartPick(Effect item);
  // A pick without one of its two files hands nothing and is logged once.
  Task OnLutItemSelected(Effect item);
  Platform::Threading::Task<File> GetEffectFile(Effect item);
  Task RenderThumbnails(Platform::Threading::CancellationToken token);

  std::shared_ptr<Editor::LutEffectManager> manager_;
  CategoryList categories_;
  Effect selectedItem_;
  bool isQuick_ = false;
  File sourceFile_;
  std::string categoryName_;
  std::shared_ptr<Platform::Threading::CancellationTokenSource> rendering_;
};

}  // namespace LumivaPro::ViewModels::ItemsExplorers
