#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Thickness.h"
#include "platform/ui/UIElement.h"

namespace Platform::UI {

class SizeChangedEventArgs;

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

  // The element that holds this one; null at the top of a tree.
  std::shared_ptr<FrameworkElement> Parent() const;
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

 private:
  // What the content asked for, before the size limits clipped it.
  Size unclippedDesired_;
};

}  // namespace Platform::UI
