#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Type.h"
#include "platform/ui/core/Alignment.h"
#include "platform/ui/core/Thickness.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

class Binding;
class BindingExpression;
class ComponentBindings;
class NameScope;
class ResourceDictionary;
class SizeChangedEventArgs;
class Style;

class DataContextChangedEventArgs {
 public:
  explicit DataContextChangedEventArgs(Runtime::Value newValue) : newValue_(std::move(newValue)) {}
  const Runtime::Value& NewValue() const noexcept { return newValue_; }

 private:
  Runtime::Value newValue_;
};

// An element with the usual layout properties (sizes, margins, alignments), a name, a data
// context that flows down the tree, and the life-cycle events.
//
// Layout: Width/Height (NaN: size to content) within MinWidth..MaxWidth; the margin is outside the
// size; a Stretch element smaller than its slot is centred. Loaded follows the first layout pass
// after the element is shown, Unloaded the first one after it no longer is; they alternate, and
// fire again each time the element is shown again. Loaded runs parents before children.
class FrameworkElement : public UIElement {
 public:
  FrameworkElement();
  ~FrameworkElement() override;

  std::string Name() const;
  void Name(std::string value);
  Runtime::Value Tag() const;
  void Tag(Runtime::Value value);
  // Inherited: an element without its own data context has its parent's.
  Runtime::Value DataContext() const;
  void DataContext(Runtime::Value value);
  double Width() const;
  void Width(double value);
  double Height() const;
  void Height(double value);
  double MinWidth() const;
  void MinWidth(double value);
  double MinHeight() const;
  void MinHeight(double value);
  double MaxWidth() const;
  void MaxWidth(double value);
  double MaxHeight() const;
  void MaxHeight(double value);
  Thickness Margin() const;
  void Margin(Thickness value);
  UI::HorizontalAlignment HorizontalAlignment() const;
  void HorizontalAlignment(UI::HorizontalAlignment value);
  UI::VerticalAlignment VerticalAlignment() const;
  void VerticalAlignment(UI::VerticalAlignment value);
  // The arranged size; 0 before the first layout pass.
  double ActualWidth() const { return RenderSize().Width; }
  double ActualHeight() const { return RenderSize().Height; }

  static const DependencyProperty& NameProperty();
  static const DependencyProperty& TagProperty();
  static const DependencyProperty& DataContextProperty();
  static const DependencyProperty& WidthProperty();
  static const DependencyProperty& HeightProperty();
  static const DependencyProperty& MinWidthProperty();
  static const DependencyProperty& MinHeightProperty();
  static const DependencyProperty& MaxWidthProperty();
  static const DependencyProperty& MaxHeightProperty();
  static const DependencyProperty& MarginProperty();
  static const DependencyProperty& HorizontalAlignmentProperty();
  static const DependencyProperty& VerticalAlignmentProperty();

  // The logical parent: the element whose content, children or items hold this one. Elements
  // a template made and item containers have none (their TemplatedParent is the control).
  std::shared_ptr<FrameworkElement> Parent() const;
  // The control whose template made the element (or whose items it shows); null otherwise.
  std::shared_ptr<FrameworkElement> TemplatedParent() const { return templatedParent_.lock(); }
  // The package address of the markup file that declared the element, its template or its list;
  // empty for an element made in code.
  const std::string& BaseUri() const noexcept { return baseUri_; }

  // Explicit (set here or in markup) or implicit (found by type in the resources).
  std::shared_ptr<UI::Style> Style() const;
  void Style(std::shared_ptr<UI::Style> value);
  static const DependencyProperty& StyleProperty();

  // This element's own resources, made empty on first read.
  const std::shared_ptr<ResourceDictionary>& Resources();
  void Resources(std::shared_ptr<ResourceDictionary> value);
  bool HasResources() const noexcept { return resources_ != nullptr; }
  // `key` in this element's and its logical ancestors' resources, then the application's, then
  // the theme's.
  std::optional<Runtime::Value> TryFindResource(std::string_view key) const;

  // Binds `property` to `binding` (replacing an earlier binding of it) and returns the expression.
  std::shared_ptr<BindingExpression> SetBinding(const DependencyProperty& property,
                                                std::shared_ptr<const Binding> binding);
  // As SetBinding, but the expression starts following its source only when activated (markup
  // activates its bindings once the whole file is built, so ElementName finds later elements).
  std::shared_ptr<BindingExpression> SetBindingLater(const DependencyProperty& property,
                                                     std::shared_ptr<const Binding> binding);
  std::shared_ptr<BindingExpression> GetBindingExpression(const DependencyProperty& property) const;
  void ClearBinding(const DependencyProperty& property);

  // The bindings of the markup file whose root this element is.
  ComponentBindings& Bindings();
  // The names of the markup file whose root this element is; null for other elements.
  const std::shared_ptr<UI::NameScope>& NameScope() const noexcept { return nameScope_; }

  // For the markup loader and templates.
  void SetMarkupOrigin(std::string baseUri) { baseUri_ = std::move(baseUri); }
  void SetNameScope(std::shared_ptr<UI::NameScope> scope) { nameScope_ = std::move(scope); }
  // Marks the element as made by a template or an items control: it takes no logical parent.
  void SetTemplatedParent(const std::shared_ptr<FrameworkElement>& parent);
  // The default style (below the element's style); markup and first layout look it up.
  void SetDefaultStyle(std::shared_ptr<UI::Style> style);
  // Looks the implicit and default styles up when nothing has yet.
  void EnsureStyles();
  bool IsLoaded() const noexcept { return IsLoadedState(); }
  // This element or the first one below it (depth first, in child order) with that name.
  std::shared_ptr<FrameworkElement> FindName(std::string_view name);

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const RoutedEventArgs&> Loaded;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const RoutedEventArgs&> Unloaded;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const SizeChangedEventArgs&> SizeChanged;
  // After every layout pass of the window that shows the element.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> LayoutUpdated;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const DataContextChangedEventArgs&> DataContextChanged;

 protected:
  // Measures the children and returns the size the content needs within `availableSize`
  // (margins and own size limits already applied). By default: every child gets all of it; the
  // result is the largest child.
  virtual Size MeasureOverride(Size availableSize);
  // Places the children within `finalSize` and returns the size used. By default every child gets
  // the whole area.
  virtual Size ArrangeOverride(Size finalSize);

  Size MeasureCore(Size availableSize) final;
  void ArrangeCore(const Rect& finalRect) final;

  void OnLoadedStateChanged(bool loaded) override;
  void OnRenderSizeChanged(Size previousSize, Size newSize) override;
  void OnLayoutUpdated() override;
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnLostFocus(RoutedEventArgs& args) override;

  // The type whose style in the theme (or whose implicit style in the application) is the
  // element's default style; no type for none.
  virtual Runtime::Type DefaultStyleKey() const { return {}; }

  // Content, children and items: the element they hold takes this one as its logical parent.
  void AddLogicalChild(UIElement& child);
  void RemoveLogicalChild(UIElement& child);

 private:
  void RefreshStyleValues();
  std::shared_ptr<UI::Style> FindImplicitStyle() const;

  FrameworkElement* logicalParent_ = nullptr;
  std::weak_ptr<FrameworkElement> templatedParent_;
  bool templateMade_ = false;
  bool stylesLooked_ = false;
  bool implicitStyle_ = false;
  bool loadedBefore_ = false;
  std::string baseUri_;
  std::shared_ptr<ResourceDictionary> resources_;
  std::shared_ptr<UI::Style> defaultStyle_;
  std::vector<const DependencyProperty*> styled_;
  std::vector<std::shared_ptr<BindingExpression>> bindings_;
  std::unique_ptr<ComponentBindings> componentBindings_;
  std::shared_ptr<UI::NameScope> nameScope_;

 private:
  // What the content asked for, before the size limits clipped it.
  Size unclippedDesired_;
};

}  // namespace Platform::UI
