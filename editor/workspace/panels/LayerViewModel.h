#pragma once

#include <memory>
#include <string>

#include "editor/document/SpritesGroup.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/INotifyCollectionChanged.h"
#include "shell/BindableBase.h"

namespace LumivaPro::EditorStartedContext::Contexts {
class StartContext;
}

namespace LumivaPro::Editor {

class SpritesModel;

// The layer list: the document's groups, top first, with the canvas always the last row. It keeps
// the engine's layers in the list's order when the user moves a row, and nothing ever moves the
// canvas. User-interface thread only.
class LayerViewModel : public Lumiva::BindableBase {
 public:
  using Group = std::shared_ptr<SpritesGroup>;
  using StartContextPtr = std::shared_ptr<EditorStartedContext::Contexts::StartContext>;

  explicit LayerViewModel(std::shared_ptr<Editor::SpritesModel> spritesModel);
  ~LayerViewModel() override;

  // Supplies the locator's scoped row "LayerViewModel".
  static void ProvideServices();

  // "LayerUp" or "LayerDown" moves the current one-sprite group by one row; the canvas row and a
  // move onto or below it are refused, and any other text does nothing.
  void ReorderLayer(const std::string& direction);
  // Puts back a drag that moved the canvas row or put a group on the last row.
  void DragItemCompleted();

  // The document whose groups the list shows.
  const std::shared_ptr<Editor::SpritesModel>& SpritesModel() const { return spritesModel_; }
  const StartContextPtr& StartContext() const { return startContext_; }
  void StartContext(StartContextPtr value) { startContext_ = std::move(value); }
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }

  // The canvas's row, known by its sprite's kind and never by its localized title.
  static bool IsCanvasRow(const SpritesGroup& group);

 private:
  void OnGroupsChanged(const Platform::Runtime::NotifyCollectionChangedEventArgs& args);
  // Puts the moved group's layers where its row now is, in its own order.
  void PlaceGroupLayers(const Group& moved, int newIndex);

  std::shared_ptr<Editor::SpritesModel> spritesModel_;
  StartContextPtr startContext_;
  bool isEnable_ = false;
  Group draggedGroup_;
  int oldIndex_ = -1;
  int newIndex_ = -1;
  Platform::Runtime::EventToken groupsChangedToken_{};
};

}  // namespace LumivaPro::Editor
