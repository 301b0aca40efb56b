/*
 * Turns the release of Enter into a search request, raised before the base class handles the key.
 */
#include "shell/controls/SearchTextBox.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/BindingExpression.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"

namespace Lumiva::UserControls {

void SearchTextBox::OnKeyUp(Platform::UI::KeyRoutedEventArgs& e) {
  if (e.Key() == Platform::UI::VirtualKey::Enter) OnSearchRequested();
  TextBox::OnKeyUp(e);
}

void SearchTextBox::OnSearchRequested() {
  // The source is updated first so that listeners reading the bound value see the current text; an
  // unbound box just raises the event.
  if (auto binding = GetBindingExpression(TextProperty())) binding->UpdateSource();
  SearchRequested(shared_from_this(), Platform::Runtime::EventArgs{});
}

}  // namespace Lumiva::UserControls

PLATFORM_TYPE(Lumiva::UserControls::SearchTextBox) { type.Base<Platform::UI::TextBox>(); }
