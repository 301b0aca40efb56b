#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Value.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/services/ICommonServices.h"

namespace LumivaPro::Views {

// The common services of the locator's current scope, which the account forms' view models take.
std::shared_ptr<Lumiva::Services::ICommonServices> FormServices();

// A new account form loaded from its markup, with a new view model over FormServices() kept in
// its member `viewModel` and given as its data context.
template <class TView, class TViewModel>
std::shared_ptr<TView> LoadForm(std::string_view markup, std::shared_ptr<TViewModel> TView::*viewModel) {
  auto view = std::make_shared<TView>();
  Platform::UI::XamlReader::LoadComponent(*view, markup);
  (*view).*viewModel = std::make_shared<TViewModel>(FormServices());
  view->DataContext(Platform::Runtime::Value((*view).*viewModel));
  return view;
}

}  // namespace LumivaPro::Views
