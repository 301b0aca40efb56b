#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/Control.h"

namespace Platform::UI {

enum class SplitViewDisplayMode { Overlay, Inline, CompactOverlay, CompactInline };
enum class SplitViewPanePlacement { Left, Right };

// A pane beside (Inline) or over (Overlay) the content. The compact modes keep a strip of
// CompactPaneLength showing while the pane is closed; open, it is OpenPaneLength wide. A tap on
// the content closes an open pane that overlays it.
class SplitView : public Control {
 public:
  SplitView();

  bool IsPaneOpen() const;
  void IsPaneOpen(bool value);
  double OpenPaneLength() const;
  void OpenPaneLength(double value);
  double CompactPaneLength() const;
  void CompactPaneLength(double value);
  SplitViewDisplayMode DisplayMode() const;
  void DisplayMode(SplitViewDisplayMode value);
  SplitViewPanePlacement PanePlacement() const;
  void PanePlacement(SplitViewPanePlacement value);
  std::shared_ptr<UIElement> Pane() const;
  void Pane(std::shared_ptr<UIElement> value);
  std::shared_ptr<UIElement> Content() const;
  void Content(std::shared_ptr<UIElement> value);

  static const DependencyProperty& IsPaneOpenProperty();
  static const DependencyProperty& OpenPaneLengthProperty();
  static const DependencyProperty& CompactPaneLengthProperty();
  static const DependencyProperty& DisplayModeProperty();
  static const DependencyProperty& PanePlacementProperty();
  static const DependencyProperty& PaneProperty();
  static const DependencyProperty& ContentProperty();

  // PaneOpening before the pane opens, PaneClosed after it closed.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> PaneOpening;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> PaneClosed;

  void AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const override;

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  bool HitTestCore(Point local) const override;
  void OnTapped(TappedRoutedEventArgs& args) override;
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  Runtime::Type DefaultStyleKey() const override { return {}; }

 private:
  bool Overlays() const;
  // The width the pane shows at now; 0 when it is hidden.
  double ShownPaneWidth() const;
  double BesideWidth() const;
};

}  // namespace Platform::UI
