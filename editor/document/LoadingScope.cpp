#include "editor/document/LoadingScope.h"

#include "shell/AppModel/RootGridPresenterExt.h"

namespace LumivaPro::Editor {

LoadingScope::LoadingScope() {
  try {
    shown_ = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(
        Platform::Runtime::Value(), Platform::Threading::CancellationToken::None(), ::AppModel::LoadingState::Center);
    isShown_ = true;
  } catch (...) {
    // No presenter is launched: there is nothing to show the indicator on.
  }
}

LoadingScope::~LoadingScope() {
  if (!isShown_) return;
  try {
    shown_.Cancel();
  } catch (...) {
  }
}

}  // namespace LumivaPro::Editor
