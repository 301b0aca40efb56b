/*
 * Shows the installed fonts in a list, narrows them by a search text and puts the clicked one into
 * the Font property. Loading the control hooks the list's click event and starts LoadFonts, which
 * builds all_ and lowered_ as a pair and hands the fonts to Show. A search reads that pair and
 * gives Show a new, filtered collection, so all_ stays complete for the next search. A text set
 * before the fonts arrive is kept and applied at the end of LoadFonts.
 */
#include "editor/workspace/views/LocalFontsControl.h"

#include <exception>
#include <utility>

#include "editor/workspace/IInstalledFonts.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Task = Platform::Threading::Task<void>;

namespace {
// Font names and search text both go through this one conversion. The invariant culture keeps
// matches the same whatever the user's locale is.
std::string LoweredFontName(std::string_view text) {
  return Platform::Globalization::CultureInfo::InvariantCulture().ToLower(text);
}
}  // namespace

PLATFORM_UI_PROPERTY(LocalFontsControl, LocalFontsControl::FontItem, Font, PropertyMetadata(LocalFontsControl::FontItem()))

std::shared_ptr<LocalFontsControl> LocalFontsControl::Create() {
  auto control = std::make_shared<LocalFontsControl>();
  XamlReader::LoadComponent(*control, Address);
  control->fontsListView_ = XamlReader::GetPart<ListView>(*control, "FontsListView");
  return control;
}

void LocalFontsControl::SearchFontName(std::optional<std::string> value) {
  searchFontName_ = std::move(value);
  SearchFont(searchFontName_);
  propertyChanged_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs("SearchFontName"));
}

void LocalFontsControl::SearchFont(const std::optional<std::string>& text) {
  if (!text || !all_) return;
  if (text->empty()) {
    Show(all_);
    return;
  }
  const std::string wanted = LoweredFontName(*text);
  auto found = std::make_shared<FontList::element_type>();
  const auto& fonts = all_->Items();
  // Entry i of lowered_ belongs to item i of all_, so a hit in one picks the font from the other.
  // With "ari" wanted, "arial" matches at position 0 and "calibri" does not match.
  for (std::size_t i = 0; i < fonts.size() && i < lowered_.size(); ++i) {
    if (lowered_[i].find(wanted) != std::string::npos) found->Add(fonts[i]);
  }
  Show(std::move(found));
}

void LocalFontsControl::Show(FontList list) {
  shown_ = std::move(list);
  if (fontsListView_) fontsListView_->ItemsSource(shown_);
}

void LocalFontsControl::ListViewBase_OnItemClick(const Sender&, const ItemClickEventArgs& e) {
  if (e.ClickedItem().Is<FontItem>()) Font(e.ClickedItem().As<FontItem>());
}

void LocalFontsControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated notification of the same state stops here, so the click handler is not added twice
  // and the fonts are not read again.
  if (loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    if (fontsListView_) fontsListView_->ItemClick.remove(itemClick_);
    itemClick_ = {};
    return;
  }
  // The control holds the list and the list holds the handler, so a strong pointer in the handler
  // would keep the control alive in a cycle.
  std::weak_ptr<LocalFontsControl> weak = std::static_pointer_cast<LocalFontsControl>(shared_from_this());
  if (fontsListView_) {
    itemClick_ = fontsListView_->ItemClick.add([weak](const Sender& sender, const ItemClickEventArgs& e) {
      if (auto self = weak.lock()) self->ListViewBase_OnItemClick(sender, e);
    });
  }
  loading_ = LoadFonts(std::static_pointer_cast<LocalFontsControl>(shared_from_this()));
}

Task LocalFontsControl::LoadFonts(std::shared_ptr<LocalFontsControl> self) {
  auto source = Lumiva::AppManager::IInstalledFonts::Current();
  if (!source) {
    if (!self->noSourceLogged_) {
      self->noSourceLogged_ = true;
      Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
          "No installed-fonts source is registered: the font list stays empty.")));
    }
    co_return;
  }
  std::exception_ptr failure;
  try {
    auto reading = source->GetCachedItems();
    co_await reading;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failed read leaves all_, lowered_ and the shown list as an earlier load set them.
    Managers::LogManager::LogError(failure);
    co_return;
  }
  auto all = std::make_shared<FontList::element_type>();
  std::vector<std::string> lowered;
  for (auto& font : source->LocalFonts()) {
    // Null entries are skipped before either push, which keeps the two lists index for index. A
    // font without an Icon value is stored as "", so it appears in the full list but matches no
    // search text.
    if (!font) continue;
    lowered.push_back(LoweredFontName(font->Icon().value_or("")));
    all->Add(std::move(font));
  }
  self->all_ = std::move(all);
  self->lowered_ = std::move(lowered);
  self->Show(self->all_);
  // A search typed while the list loaded still stands in the box: the list follows it.
  self->SearchFont(self->searchFontName_);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::LocalFontsControl) {
  using C = LumivaPro::Views::LocalFontsControl;
  type.Base<Platform::UI::UserControl>().Implements<Platform::Runtime::INotifyPropertyChanged>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::FontProperty(), &C::Font, &C::Font);
  type.Property("SearchFontName", &C::SearchFontName, &C::SearchFontName);
}
