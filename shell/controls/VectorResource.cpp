/*
 * Shows a vector icon by looking its name up in a shared dictionary of data templates and making a
 * fresh element tree from the match. A change of name or brush enters through
 * OnIconPropertyChanged, which either refills the tree already shown or calls Rebuild. LoadedIcons
 * reads the dictionary on first need and keeps it in a global slot, whether or not the read
 * worked. The icon remembers its last tree weakly, since the content is what owns it.
 */
#include "shell/controls/VectorResource.h"

#include <exception>
#include <string_view>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/CacheMode.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/Rectangle.h"
#include "shell/LogManager.h"

namespace LumivaPro::CustomControl {

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {

constexpr std::string_view kDictionaryAddress = "ms-appx:///VectorResource/AppVectorResource.xaml";

// The dictionary as its first use found it. After a failed read it is empty, and a key it lacks
// is no news: the failure was logged once already.
struct IconDictionary {
  // Not null once the slot holds it: a failed read puts an empty dictionary here, so callers can
  // look up without a check.
  std::shared_ptr<Platform::UI::ResourceDictionary> entries;
  bool unreadable = false;
};

// At namespace scope, so that it exists before a test saves the slots and is put back after.
Platform::Runtime::GlobalSlot<std::shared_ptr<const IconDictionary>> icons;

// Gives a shared pointer, so a caller's dictionary stays alive even if the slot is replaced
// meanwhile. The failure is carried out of the callback and logged only after With has returned.
std::shared_ptr<const IconDictionary> LoadedIcons() {
  std::exception_ptr failure;
  auto loaded = icons.With([&failure](std::shared_ptr<const IconDictionary>& held) {
    // A failed read is held as well, so the file is not tried again and the error is not logged
    // for each icon.
    if (held) return held;
    auto made = std::make_shared<IconDictionary>();
    try {
      made->entries = std::dynamic_pointer_cast<Platform::UI::ResourceDictionary>(XamlReader::Load(kDictionaryAddress));
      // The cast gives null both for no root and for a root of another type; both take the same
      // path as a read error.
      if (!made->entries)
        throw Platform::Runtime::InvalidOperationException("The vector icon file holds no resource dictionary.");
    } catch (const std::exception&) {
      failure = std::current_exception();
      made->entries = std::make_shared<Platform::UI::ResourceDictionary>();
      made->unreadable = true;
    }
    held = made;
    return held;
  });
  if (failure) Managers::LogManager::LogError(failure);
  return loaded;
}

// Only a single blank counts as nothing; a name of two blanks goes on to the lookup.
bool IsNothing(const std::optional<std::string>& name) { return !name || name->empty() || *name == " "; }

// Elements that are neither a path nor a rectangle are left as they are.
void FillShape(UIElement& element, const std::shared_ptr<SolidColorBrush>& brush) {
  if (auto* path = dynamic_cast<Path*>(&element)) path->Fill(brush);
  else if (auto* rectangle = dynamic_cast<Rectangle*>(&element)) rectangle->Fill(brush);
}

// The content's direct shapes when it is a panel, else the content itself when it is a shape.
void FillIcon(UIElement& content, const std::shared_ptr<SolidColorBrush>& brush) {
  if (auto* panel = dynamic_cast<Panel*>(&content)) {
    for (const auto& child : panel->Children()) FillShape(*child, brush);
  } else {
    FillShape(content, brush);
  }
}

}  // namespace

// The name and the brush may be set in either order: a brush without a name makes nothing, and the
// later name then builds the icon with that brush.
PLATFORM_UI_PROPERTY(VectorResource, std::shared_ptr<SolidColorBrush>, FillBrush,
                     PropertyMetadata(nullptr, &VectorResource::OnIconPropertyChanged))
PLATFORM_UI_PROPERTY(VectorResource, std::optional<std::string>, ResourceName,
                     PropertyMetadata(nullptr, &VectorResource::OnIconPropertyChanged))

VectorResource::VectorResource() {
  CacheMode(std::make_shared<BitmapCache>());
  IsHitTestVisible(false);
}

std::shared_ptr<Platform::UI::ResourceDictionary> VectorResource::ResourceDictionary() {
  return LoadedIcons()->entries;
}

void VectorResource::OnIconPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& args) {
  auto* icon = dynamic_cast<VectorResource*>(&sender);
  // Clearing the brush therefore leaves the last colour on the icon, and clearing the name leaves
  // the last icon.
  if (!icon || args.NewValue().IsEmpty()) return;
  // A brush is not a text, so it passes this test and goes on.
  if (const auto* name = args.NewValue().TryGet<std::string>(); name && IsNothing(*name)) return;
  // A new brush for the icon the name made: filling it again gives what making it again would,
  // without a second tree (bound markup sets the name, then the brush).
  if (&args.Property() == &FillBrushProperty() && icon->shownName_ == icon->ResourceName()) {
    // Null when no icon was made yet or its tree is gone. The content is compared too, because
    // code outside may have put something else there; in either case the icon is made again.
    auto shown = icon->shownIcon_.lock();
    if (shown && icon->Content() == Value(shown)) {
      FillIcon(*shown, icon->FillBrush());
      return;
    }
  }
  // Also reached by a new brush after a failed name: with "a" shown and "b" not found, the names
  // differ, so "b" is tried again rather than "a" recoloured.
  icon->Rebuild();
}

void VectorResource::Rebuild() {
  auto name = ResourceName();
  // A brush can arrive before any name, and then there is nothing to make.
  if (IsNothing(name)) return;
  auto dictionary = LoadedIcons();
  try {
    auto entry = dictionary->entries->TryLookup(*name);
    if (!entry) {
      // Every key is absent from an unreadable dictionary, so a log entry per icon would only
      // repeat the first error.
      if (dictionary->unreadable) return;
      throw Platform::Runtime::KeyNotFoundException("The vector icon '" + *name + "' is not in the icon dictionary.");
    }
    // The type is asked first, so an entry of another kind reaches the error below, which names
    // the icon.
    auto iconTemplate =
        entry->Is<std::shared_ptr<DataTemplate>>() ? entry->As<std::shared_ptr<DataTemplate>>() : nullptr;
    if (!iconTemplate)
      throw Platform::Runtime::InvalidCastException("The vector icon '" + *name + "' is not a data template.");
    auto content = iconTemplate->LoadContent();
    if (!content) throw Platform::Runtime::InvalidOperationException("The vector icon '" + *name + "' made nothing.");
    // Filled before it becomes the content, so it is not shown in the wrong colour first. Without
    // a brush the template's own colours stay.
    if (auto brush = FillBrush()) FillIcon(*content, brush);
    Content(Value(content));
    // Set only after Content has taken the tree; a failure earlier leaves both fields describing
    // the icon still shown.
    shownName_ = name;
    shownIcon_ = content;
  } catch (const std::exception&) {
    Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace LumivaPro::CustomControl

PLATFORM_TYPE(LumivaPro::CustomControl::VectorResource) {
  using namespace Platform::UI;
  using C = LumivaPro::CustomControl::VectorResource;
  type.Base<ContentControl>();
  RegisterProperty(type, C::FillBrushProperty(), &C::FillBrush, &C::FillBrush);
  RegisterProperty(type, C::ResourceNameProperty(), &C::ResourceName, &C::ResourceName);
}
