#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/SettingItemHelper.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class ItemClickEventArgs;
class ListView;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The fonts the text tools offer, searchable by display name. The clicked font lands in Font,
// which the templates bind to the text sprite's font.
class LocalFontsControl : public Platform::UI::UserControl, public Platform::Runtime::INotifyPropertyChanged {
 public:
  static constexpr const char* Address = "ms-appx:///Views/LocalFontsControl.xaml";
  using FontItem = std::shared_ptr<Editor::SettingItemHelper>;
  using FontList = std::shared_ptr<Platform::Runtime::ObservableCollection<FontItem>>;
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static std::shared_ptr<LocalFontsControl> Create();

  FontItem Font() const;
  void Font(FontItem value);
  static const Platform::UI::DependencyProperty& FontProperty();

  const std::optional<std::string>& SearchFontName() const { return searchFontName_; }
  // Filters the list, then notifies.
  void SearchFontName(std::optional<std::string> value);

  // The fonts whose display name holds `text`, ignoring letter case, in list order; all of them
  // for "". No text, or no list loaded yet, changes nothing.
  void SearchFont(const std::optional<std::string>& text);
  void ListViewBase_OnItemClick(const Sender& sender, const Platform::UI::ItemClickEventArgs& e);

  const std::shared_ptr<Platform::UI::ListView>& FontsListView() const { return fontsListView_; }
  // What the list shows; none before the fonts loaded.
  const FontList& ShownFonts() const { return shown_; }
  // The latest load of the fonts; completes however it ends.
  const Platform::Threading::Task<void>& Loading() const { return loading_; }

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  static Platform::Threading::Task<void> LoadFonts(std::shared_ptr<LocalFontsControl> self);
  void Show(FontList list);

  std::optional<std::string> searchFontName_;
  std::shared_ptr<Platform::UI::ListView> fontsListView_;
  FontList all_;
  // The display names lower-cased once per load, beside all_.
  std::vector<std::string> lowered_;
  FontList shown_;
  Platform::Threading::Task<void> loading_ = Platform::Threading::TaskFactory::CompletedTask();
  PropertyChangedEvent propertyChanged_;
  Platform::Runtime::EventToken itemClick_{};
  bool attached_ = false;
  bool noSourceLogged_ = false;
};

}  // namespace LumivaPro::Views
