// Loading a view of about 300 elements from markup next to building the same tree in code,
// refreshing 10,000 one-way bindings through PropertyChanged next to setting the same properties,
// and scrolling a grid view of 10,000 items one view at a time (a frame needs a step under 4 ms).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/markup/XamlReader.h"

namespace UiBench {

// A binding source with one property. Setting Size calls shared_from_this, so a model must be
// owned by a shared_ptr, as in MakeBound.
class Model : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  double Size() const { return size_; }
  void Size(double value) {
    // Stored before the event is raised, so a listener that reads Size back gets the new value.
    // The event goes out even when the value is unchanged.
    size_ = value;
    changed_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs("Size"));
  }
  PropertyChangedEvent& PropertyChanged() override { return changed_; }

 private:
  double size_ = 0;
  PropertyChangedEvent changed_;
};

}  // namespace UiBench

// Registers the getter and setter under the name "Size", which the event argument and the binding
// path in MakeBound also use; the three must agree.
PLATFORM_TYPE(UiBench::Model) { type.Property("Size", &UiBench::Model::Size, &UiBench::Model::Size); }

namespace {

using namespace Platform::UI;

constexpr int kRows = 60;  // 60 rows of 5 elements, in two panels: 302 elements

// The package folder of the run, with the view in it, and the user-interface thread's dispatcher.
struct Environment {
  Environment() {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/lumiva-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    ::setenv("LUMIVA_PACKAGE_DIR", root.c_str(), 1);
    std::filesystem::create_directories(root / "Views");
    // The stream closes when the constructor ends, so the file is complete before a benchmark
    // loads it.
    std::ofstream view(root / "Views" / "Bench.xaml");
    view << R"(<Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">)"
         << "<StackPanel x:Name=\"Rows\" Spacing=\"4\">";
    // BuildInCode makes this same tree, property by property; change both together, or the two
    // benchmarks no longer compare.
    for (int i = 0; i < kRows; ++i)
      view << "<Border Margin=\"4,2\" Padding=\"1,2,3,4\" Background=\"#FF336699\"><Grid x:Name=\"Row" << i
           << "\"><Border Grid.Column=\"0\" Width=\"20\" Height=\"20\"/><Border Grid.Column=\"1\" HorizontalAlignment=\"Right\"/>"
           << "<StackPanel Grid.Column=\"2\" Orientation=\"Horizontal\"/></Grid></Border>";
    view << "</StackPanel></Grid>";
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
  }
  ~Environment() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path root;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
};

Environment& Setup() {
  // One environment serves the whole process and is destroyed at exit. The benchmarks hold their
  // trees in locals, so these go before its dispatcher does.
  static Environment environment;
  return environment;
}

std::shared_ptr<Grid> BuildInCode() {
  auto root = std::make_shared<Grid>();
  auto rows = std::make_shared<StackPanel>();
  rows->Name("Rows");
  rows->Spacing(4);
  root->Children().Append(rows);
  for (int i = 0; i < kRows; ++i) {
    auto frame = std::make_shared<Border>();
    frame->Margin(Thickness(4, 2));
    frame->Padding(Thickness(1, 2, 3, 4));
    frame->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(0xFF336699)));
    auto grid = std::make_shared<Grid>();
    grid->Name("Row" + std::to_string(i));
    auto first = std::make_shared<Border>();
    Grid::SetColumn(*first, 0);
    first->Width(20);
    first->Height(20);
    auto second = std::make_shared<Border>();
    Grid::SetColumn(*second, 1);
    second->HorizontalAlignment(HorizontalAlignment::Right);
    auto third = std::make_shared<StackPanel>();
    Grid::SetColumn(*third, 2);
    third->Orientation(Orientation::Horizontal);
    grid->Children().Append(first);
    grid->Children().Append(second);
    grid->Children().Append(third);
    frame->Child(grid);
    rows->Children().Append(frame);
  }
  return root;
}

void LoadViewFromMarkup(benchmark::State& state) {
  Setup();
  // The loaded tree is a temporary, so its destruction is timed as well; BuildViewInCode does the
  // same, which keeps the two comparable.
  for (auto _ : state) benchmark::DoNotOptimize(XamlReader::Load("ms-appx:///Views/Bench.xaml"));
}
BENCHMARK(LoadViewFromMarkup)->Unit(benchmark::kMicrosecond);

void BuildViewInCode(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(BuildInCode());
}
BENCHMARK(BuildViewInCode)->Unit(benchmark::kMicrosecond);

constexpr int kBindings = 10000;

struct Bound {
  std::vector<std::shared_ptr<UiBench::Model>> models;
  std::vector<std::shared_ptr<Border>> targets;
};

// Makes the same pairs in both cases, models[i] with targets[i], and binds them only when asked.
// One Binding object serves all targets because each finds its source through its own DataContext.
Bound MakeBound(bool bind) {
  Bound bound;
  auto binding = std::make_shared<Binding>("Size");
  for (int i = 0; i < kBindings; ++i) {
    auto model = std::make_shared<UiBench::Model>();
    auto target = std::make_shared<Border>();
    if (bind) {
      target->DataContext(model);
      target->SetBinding(FrameworkElement::WidthProperty(), binding);
    }
    bound.models.push_back(model);
    bound.targets.push_back(target);
  }
  return bound;
}

void RefreshBindingsThroughPropertyChanged(benchmark::State& state) {
  Setup();
  Bound bound = MakeBound(true);
  double value = 1;
  for (auto _ : state) {
    // Raised before use, so each pass writes a value the elements do not hold yet: 2, then 3 and
    // so on.
    value += 1;
    for (auto& model : bound.models) model->Size(value);
  }
  // No dispatcher runs between the last write and this check, so it passes only if the change
  // reaches the target within the setter.
  if (bound.targets.back()->Width() != value) state.SkipWithError("a binding did not follow its model");
}
BENCHMARK(RefreshBindingsThroughPropertyChanged)->Unit(benchmark::kMicrosecond);

void SetPropertiesDirectly(benchmark::State& state) {
  Setup();
  Bound bound = MakeBound(false);
  double value = 1;
  for (auto _ : state) {
    value += 1;
    for (auto& target : bound.targets) target->Width(value);
  }
}
BENCHMARK(SetPropertiesDirectly)->Unit(benchmark::kMicrosecond);

// A catalogue page: 10,000 thumbnails of 120 x 120 in a window of 1280 x 800 (10 across, six and
// a bit rows in view). Each step scrolls one view down and runs the layout that follows.
void ScrollGridOfTenThousandOneViewAtATime(benchmark::State& state) {
  Setup();
  auto window = Window::Create({1280, 800});
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<Platform::Runtime::Value>>();
  for (int i = 0; i < 10000; ++i) items->Add(Platform::Runtime::Value(i));
  // The markup comes from the string; Setup writes no file under this address. The cast gives null
  // if the root is not a GridView.
  auto grid = std::dynamic_pointer_cast<GridView>(XamlReader::LoadText(
      R"(<GridView xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation">
  <GridView.ItemTemplate><DataTemplate><Border Width="120" Height="120" Background="#FF336699"/></DataTemplate></GridView.ItemTemplate>
</GridView>)",
      "ms-appx:///Views/BenchGrid.xaml", XamlReader::Scope::Application));
  grid->ItemsSource(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(items)));
  window->Content(grid);
  // The scroll host and its heights are read next, so the layout must have run.
  window->UpdateLayout();
  auto host = grid->ScrollHost();
  if (!host || host->ScrollableHeight() <= 0) {
    state.SkipWithError("the grid does not scroll");
    return;
  }
  std::size_t alive = 0;
  for (auto _ : state) {
    double next = host->VerticalOffset() + host->ViewportHeight();
    // At the end the view goes back to the top outside the timing, and next becomes one view
    // height, so the timed step is again a scroll by one view.
    if (host->VerticalOffset() >= host->ScrollableHeight()) {
      state.PauseTiming();
      host->ChangeView(std::nullopt, 0.0, std::nullopt);
      window->UpdateLayout();
      state.ResumeTiming();
      next = host->ViewportHeight();
    }
    host->ChangeView(std::nullopt, next, std::nullopt);
    window->UpdateLayout();
    // Keeps the largest number seen after a step, so containers that pile up instead of being
    // reused show in the counter.
    alive = std::max(alive, grid->ContainersAlive());
  }
  // Truncation gives the whole rows above the view, and each holds 10 items: at offset 1600, 1600
  // / 120 becomes 13, so item 130 is asked for.
  if (!grid->ContainerFromIndex(static_cast<std::size_t>(host->VerticalOffset() / 120) * 10))
    state.SkipWithError("the items in view have no containers");
  // With a viewport of 800 this is 10 * 800 / 120, about 67 items; the containers alive divided by
  // it tell how many views' worth are kept.
  double perView = 10 * host->ViewportHeight() / 120;
  state.counters["containers_alive"] = static_cast<double>(alive);
  state.counters["views_of_containers"] = static_cast<double>(alive) / perView;
  // 10,000 items in rows of 10 are 1,000 rows, 120,000 high; with a viewport of 800, 119,200 can
  // be scrolled, in 149 steps.
  state.counters["steps_to_the_end"] = std::ceil(host->ScrollableHeight() / host->ViewportHeight());
}
BENCHMARK(ScrollGridOfTenThousandOneViewAtATime)->Unit(benchmark::kMillisecond);

}  // namespace
