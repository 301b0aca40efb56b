/*
 * Holds the palette as colour texts in an observable list that feeds the list view, and saves that
 * list to the local settings. A click either fills an empty cell with the current colour or raises
 * onChanged. Removal is spread over three events: the drag start shows the target, the drop on it
 * puts the dragged text into _deletedItem, and the end of the drag empties the matching cell. Text
 * dropped on the list itself is split into lines, and those that are colours become new cells.
 */
#include "shell/controls/ColorsGrid.h"

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/Deferral.h"
#include "platform/ui/markup/XamlMembers.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LocalStorageManager.h"
#include "shell/extensions/Ext.h"

namespace Lumiva::ColorPicker {

using namespace Platform::UI;
using Platform::Runtime::Hex;
using Platform::Runtime::HexCase;
using Platform::Threading::Task;

namespace {

bool HasText(const DragEventArgs& e) { return e.DataView() && e.DataView()->Contains(StandardDataFormats::Text); }

// The forms a cell can hold: "#RRGGBB" and "#AARRGGBB".
bool IsCellText(std::string_view text) {
  // The length is tested first, so front is not called on an empty text. "#12AB3F" passes, while
  // "red" and "#FFF" fail on length.
  return (text.size() == 7 || text.size() == 9) && text.front() == '#' &&
         Platform::UI::Color::FromHexDigits(text.substr(1)).has_value();
}

}  // namespace

const std::vector<std::string>& ColorsGrid::DefaultColors() {
  // Built once, on the first call, and handed out by reference; Create works on a copy.
  static const std::vector<std::string> colors{
      "#000000", "#ffffff", "#feffdf", "#fdffab", "#fff9af", "#f9ff21", "#ffd933", "#ffbd39", "#ff8000", "#f05a28",
      "#f12d2d", "#ff0000", "#defcfc", "#a6e3e9", "#7efaff", "#53cde2", "#26baee", "#2470a0", "#235784", "#1b3764",
      "#4a0e5c", "#5e227f", "#a8026f", "#d22780", "#ff5da2", "#fa67ab", "#f48fb1", "#f9a1bc", "#c7f2e3", "#9ed9c5",
      "#73dbc4", "#1abb9c", "#219897", "#155e63", "#00454a", "#003545", "#28544b", "#227066", "#4a772f", "#7cbd1e"};
  return colors;
}

std::shared_ptr<ColorsGrid> ColorsGrid::Create() {
  using AppModel::LocalStorageManager;
  auto control = std::make_shared<ColorsGrid>();
  XamlReader::LoadComponent(*control, "ms-appx:///ColorPicker/ColorsGrid.xaml");
  control->gr = XamlReader::GetPart<ListView>(*control, "gr");
  control->TargetTextBlock = XamlReader::GetPart<Path>(*control, "TargetTextBlock");
  std::vector<std::string> cells = DefaultColors();
  // Stored cells replace the defaults altogether. On the first run the defaults are written, and
  // that has to come before cells is moved into the list below.
  if (LocalStorageManager::ContainsKey(StorageKey))
    cells = LocalStorageManager::GetValue<std::vector<std::string>>(StorageKey, true);
  else
    LocalStorageManager::SetValue(StorageKey, cells, true);
  control->_colorsList = std::make_shared<Platform::Runtime::ObservableCollection<std::string>>(std::move(cells));
  control->gr->ItemsSource(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(control->_colorsList)));
  // The grid owns the list view that keeps this handler, so a shared pointer here would stop the
  // grid from being freed.
  std::weak_ptr<ColorsGrid> weak = control;
  control->gr->ItemClick.add([weak](const Sender& sender, const ItemClickEventArgs& e) {
    if (auto self = weak.lock()) self->Gr_OnItemClick(sender, e);
  });
  return control;
}

Platform::UI::Color ColorsGrid::HexToColor(std::string_view hex) {
  if (hex.size() < 8) throw Platform::Runtime::ArgumentOutOfRangeException("length");
  const auto malformed = [] { return Platform::Runtime::FormatException("Input string was not in a correct format."); };
  // A pair may hold one digit between blanks ("0A 1B2C3"); the colour reader wants two per channel.
  std::string digits;
  // Reads four pairs and ignores what follows the eighth character. "0A 1B2C3" splits into "0A", "
  // 1", "B2" and "C3" and becomes "0A01B2C3". A pair of two blanks is malformed, and a character
  // that is not a digit is left for FromHexDigits to refuse.
  for (std::size_t at = 0; at < 8; at += 2) {
    const std::string_view pair = Platform::Runtime::Ascii::Trim(hex.substr(at, 2));
    if (pair.empty()) throw malformed();
    if (pair.size() == 1) digits += '0';
    digits += pair;
  }
  const auto color = Platform::UI::Color::FromHexDigits(digits);
  if (!color) throw malformed();
  return *color;
}

// Writes the whole list under one key, so callers change _colorsList first.
void ColorsGrid::Store() { AppModel::LocalStorageManager::SetValue(StorageKey, _colorsList->Items(), true); }

void ColorsGrid::Gr_OnItemClick(const Sender&, const ItemClickEventArgs& e) {
  // The cell is the clicked container's: the list selects only after the click, so its
  // selected index is unset or still names the previous cell here.
  auto container = std::dynamic_pointer_cast<UIElement>(e.OriginalSource());
  auto clicked = container ? gr->IndexFromContainer(*container) : std::nullopt;
  // A click that cannot be traced to a container in the list, or an item that is not text, is
  // ignored.
  if (!clicked || !e.ClickedItem().Is<std::string>()) return;
  index = static_cast<int>(*clicked);
  const auto& item = e.ClickedItem().As<std::string>();
  // The cell is saved as "#" and six upper-case digits, without alpha: 255, 128, 0 gives
  // "#FF8000". Filling a cell does not raise onChanged.
  if (item == EmptyCell) {
    std::string cell = "#";
    Hex::AppendByte(cell, color_.R, HexCase::Upper);
    Hex::AppendByte(cell, color_.G, HexCase::Upper);
    Hex::AppendByte(cell, color_.B, HexCase::Upper);
    _colorsList->SetAt(static_cast<std::size_t>(index), cell);
    Store();
    return;
  }
  // The member color is the text of the clicked cell; color_ is the colour waiting to be saved in
  // an empty one.
  color = item;
  if (!onChanged.HasHandlers()) return;
  ColorChangedArgs args(Lumiva::Extensions::Ext::ToColor(color, 255), Platform::UI::Color{});
  onChanged(shared_from_this(), args);
}

void ColorsGrid::TargetListView_DragItemsStarting(const Sender&, DragItemsStartingEventArgs& e) {
  // The removal works on a single text, so a drag of several cells does not show the target.
  if (e.Items().size() != 1) return;
  TargetTextBlock->Visibility(Visibility::Visible);
  e.Data()->SetText(e.Items().front().As<std::string>());
  e.Data()->RequestedOperation(DataPackageOperation::Move);
  // Forgets a text left from an earlier drag, which would otherwise empty a cell when this one
  // ends.
  _deletedItem.reset();
}

void ColorsGrid::TargetTextBlock_DragEnter(const Sender&, DragEventArgs& e) {
  e.AcceptedOperation(HasText(e) ? DataPackageOperation::Move : DataPackageOperation::None);
  if (auto visual = e.DragUIOverride()) {
    visual->IsGlyphVisible(false);
    visual->Caption("Drop item here to remove it from selection");
  }
}

void ColorsGrid::TargetTextBlock_Drop(const Sender&, DragEventArgs& e) {
  if (HasText(e)) ReadRemovedCell(e);
}

Task<void> ColorsGrid::ReadRemovedCell(DragEventArgs& e) {
  // Members are used after the await, so the coroutine holds the grid itself until it finishes.
  auto self = std::static_pointer_cast<ColorsGrid>(shared_from_this());
  auto deferral = e.GetDeferral();
  // Only notes the text; the list is changed in TargetListView_DragItemsCompleted.
  _deletedItem = co_await e.DataView()->GetTextAsync();
  e.AcceptedOperation(DataPackageOperation::Move);
  // The deferral keeps the drop open during the await, so the accepted operation has to be set
  // before it completes.
  deferral->Complete();
  TargetTextBlock->Visibility(Visibility::Collapsed);
}

void ColorsGrid::TargetListView_DragItemsCompleted(const Sender&, DragItemsCompletedEventArgs&) {
  if (_deletedItem) {
    int i = _colorsList->IndexOf(*_deletedItem);
    _deletedItem.reset();
    if (i >= 0) {
      // Removing and inserting at the same index keeps the number of cells and their places: with
      // i = 3, the cell at 4 is still at 4 afterwards.
      _colorsList->RemoveAt(static_cast<std::size_t>(i));
      _colorsList->Insert(static_cast<std::size_t>(i), std::string(EmptyCell));
      Store();
    }
  }
  // Runs for every finished drag, including one dropped elsewhere or cancelled, so the target does
  // not stay on screen.
  TargetTextBlock->Visibility(Visibility::Collapsed);
}

void ColorsGrid::TargetListView_DragOver(const Sender&, DragEventArgs& e) {
  // Copy here and Move on the remove target: a drop on the list adds cells and takes none away.
  e.AcceptedOperation(HasText(e) ? DataPackageOperation::Copy : DataPackageOperation::None);
}

void ColorsGrid::TargetListView_Drop(const Sender&, DragEventArgs& e) {
  if (HasText(e)) AppendDroppedCells(e);
}

Task<void> ColorsGrid::AppendDroppedCells(DragEventArgs& e) {
  auto self = std::static_pointer_cast<ColorsGrid>(shared_from_this());
  auto deferral = e.GetDeferral();
  std::string text = co_await e.DataView()->GetTextAsync();
  std::string_view rest = text;
  // Takes one line per turn, with "\n" or "\r\n" as its end. "#ff0000\r\nred\n#80FF0000" adds the
  // first and last lines and drops "red". The last line has no "\n", so end is npos and the loop
  // stops after it.
  while (true) {
    auto end = rest.find('\n');
    std::string_view piece = rest.substr(0, end);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    // Only colour texts become cells: any other text would make a cell that fails when clicked.
    if (IsCellText(piece)) _colorsList->Add(std::string(piece));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  e.AcceptedOperation(DataPackageOperation::Copy);
  deferral->Complete();
}

}  // namespace Lumiva::ColorPicker

PLATFORM_TYPE(Lumiva::ColorPicker::ColorsGrid) {
  using C = Lumiva::ColorPicker::ColorsGrid;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  type.Method("TargetListView_DragItemsStarting", &C::TargetListView_DragItemsStarting);
  type.Method("TargetListView_DragItemsCompleted", &C::TargetListView_DragItemsCompleted);
  type.Method("TargetListView_DragOver", &C::TargetListView_DragOver);
  type.Method("TargetListView_Drop", &C::TargetListView_Drop);
  type.Method("TargetTextBlock_DragEnter", &C::TargetTextBlock_DragEnter);
  type.Method("TargetTextBlock_Drop", &C::TargetTextBlock_Drop);
  // The static initialiser registers the event once, even if this body runs again.
  static const bool events = [] {
    Platform::UI::XamlMembers::Event("onChanged", &C::onChanged);
    return true;
  }();
  (void)events;
}
