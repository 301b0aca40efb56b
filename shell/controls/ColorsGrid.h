#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/core/UserControl.h"

namespace Lumiva::ColorPicker {

// The palette of saved colours: 40 cells kept in the local settings under "PicColors2", shared by
// every palette. A click on an empty cell ("#00FFFFFF") stores Color there; a click on a filled
// cell raises onChanged with its colour. Dragging one cell onto the remove target empties it;
// colour texts dropped on the palette are appended.
class ColorsGrid : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  using ColorChangedArgs = Lumiva::Operation::ValueChangedEventArgs<Platform::UI::Color>;

  static constexpr std::string_view StorageKey = "PicColors2";
  static constexpr std::string_view EmptyCell = "#00FFFFFF";
  static const std::vector<std::string>& DefaultColors();

  // Loads the markup and the stored cells, storing the defaults when there are none.
  static std::shared_ptr<ColorsGrid> Create();
  ColorsGrid() = default;

  Platform::UI::Color Color() const { return color_; }
  void Color(Platform::UI::Color value) { color_ = value; }

  Platform::Runtime::Event<const Sender&, ColorChangedArgs&> onChanged;

  const std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>>& Colors() const { return _colorsList; }
  const std::shared_ptr<Platform::UI::ListView>& List() const { return gr; }
  const std::shared_ptr<Platform::UI::Path>& RemoveTarget() const { return TargetTextBlock; }

  // AARRGGBB without "#", each pair read as hexadecimal with blanks around allowed.
  static Platform::UI::Color HexToColor(std::string_view hex);

  void Gr_OnItemClick(const Sender& sender, const Platform::UI::ItemClickEventArgs& e);
  void TargetListView_DragItemsStarting(const Sender& sender, Platform::UI::DragItemsStartingEventArgs& e);
  void TargetListView_DragItemsCompleted(const Sender& sender, Platform::UI::DragItemsCompletedEventArgs& e);
  void TargetListView_DragOver(const Sender& sender, Platform::UI::DragEventArgs& e);
  void TargetListView_Drop(const Sender& sender, Platform::UI::DragEventArgs& e);
  void TargetTextBlock_DragEnter(const Sender& sender, Platform::UI::DragEventArgs& e);
  void TargetTextBlock_Drop(const Sender& sender, Platform::UI::DragEventArgs& e);

 private:
  void Store();
  Platform::Threading::Task<void> ReadRemovedCell(Platform::UI::DragEventArgs& e);
  Platform::Threading::Task<void> AppendDroppedCells(Platform::UI::DragEventArgs& e);

  Platform::UI::Color color_{};
  std::string color;
  int index = 0;
  std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>> _colorsList;
  std::optional<std::string> _deletedItem;
  std::shared_ptr<Platform::UI::Path> TargetTextBlock;
  std::shared_ptr<Platform::UI::ListView> gr;
};

}  // namespace Lumiva::ColorPicker
