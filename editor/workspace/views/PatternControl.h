#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class Button;
class Grid;
class ItemClickEventArgs;
class ListView;
class RoutedEventArgs;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The background patterns of a sketch: a packaged pattern or a picture of the user's own. The
// pick lands in SelectedUrl, which the templates bind to the sprite's pattern address.
class PatternControl : public Platform::UI::UserControl {
 public:
  static constexpr const char* Address = "ms-appx:///Views/PatternControl.xaml";
  using Text = std::optional<std::string>;
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static std::shared_ptr<PatternControl> Create();

  Text SelectedUrl() const;
  void SelectedUrl(Text value);
  static const Platform::UI::DependencyProperty& SelectedUrlProperty();

  const std::shared_ptr<Platform::UI::Grid>& Pattern() const { return pattern_; }
  const std::shared_ptr<Platform::UI::ListView>& Patterns() const { return patterns_; }
  const std::shared_ptr<Platform::UI::Button>& Background() const { return background_; }
  const std::shared_ptr<Platform::UI::Button>& EditorAddImageIcon() const { return editorAddImageIcon_; }
  // The latest load of the pattern list; completes however it ends.
  const Platform::Threading::Task<void>& Loading() const { return loading_; }

  void Pattern_ItemClick(const Sender& sender, const Platform::UI::ItemClickEventArgs& e);
  // Picks one of the user's pictures; the loading indicator shows until the pick ends, however.
  Platform::Threading::Task<void> EditorAddImageIcon_Click();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  static Platform::Threading::Task<void> LoadPatterns(std::shared_ptr<PatternControl> self);

  std::shared_ptr<Platform::UI::Grid> pattern_;
  std::shared_ptr<Platform::UI::ListView> patterns_;
  std::shared_ptr<Platform::UI::Button> background_;
  std::shared_ptr<Platform::UI::Button> editorAddImageIcon_;
  Platform::Threading::Task<void> loading_ = Platform::Threading::TaskFactory::CompletedTask();
  Platform::Runtime::EventToken itemClick_{}, addImageClick_{};
  bool attached_ = false;
  bool noChooserLogged_ = false;
};

}  // namespace LumivaPro::Views
