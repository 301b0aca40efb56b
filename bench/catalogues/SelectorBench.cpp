/*
 * Measures how long template selectors take to pick a template for each item of a long list. Each
 * benchmark builds a mixed list with Cycle, fills a selector's slots with Selector, and passes
 * both to ChooseAll, where the only timed work is the choosing. Items and templates are made
 * before timing, so their construction does not count. Two benchmarks drive the explorer selector,
 * one with kinds it lists and one with a kind it does not; the third drives the setting selector
 * with settings that differ by class, name or children.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogues/selectors/ExplorerTemplateSelector.h"
#include "editor/workspace/selectors/SettingTemplateSelector.h"
#include "editor/workspace/settings/ColorPickerSetting.h"
#include "editor/workspace/settings/CoordinateSetting.h"
#include "editor/workspace/settings/EraseSetting.h"
#include "editor/workspace/settings/HiddenSetting.h"
#include "editor/workspace/settings/ImageSelectorSetting.h"
#include "editor/workspace/settings/SelectorSetting.h"
#include "editor/workspace/settings/SliderSetting.h"
#include "editor/workspace/settings/ToggleSetting.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/markup/DataTemplate.h"
#include "tests/catalogues/selectors/SelectorStandIns.h"

namespace {

using Platform::Runtime::Value;

// Not a multiple of 17 or 12, so the first few makers supply one item more than the rest: with 17
// makers, the first four give 589 items and the others 588.
constexpr std::size_t kItems = 10'000;

// Every slot set, as markup sets them.
template <class S>
std::shared_ptr<S> Selector() {
  auto selector = std::make_shared<S>();
  // The loop bound comes from the selector type itself, so a selector that gains a slot is still
  // filled completely. Each slot gets a separate DataTemplate.
  for (std::size_t slot = 0; slot < S::SlotCount; ++slot) {
    auto shown = std::make_shared<Platform::UI::DataTemplate>();
    shown->SetFactory([] { return std::make_shared<Platform::UI::Border>(); });
    selector->Slot(slot, shown);
  }
  return selector;
}

// A list's pass over its items: each asked as a list asks, the item-and-container form first.
void ChooseAll(benchmark::State& state, Platform::UI::DataTemplateSelector& selector, const std::vector<Value>& items) {
  // One container serves every call, so making containers is not part of the figure.
  auto container = std::make_shared<Platform::UI::ContentPresenter>();
  for (auto _ : state) {
    // DoNotOptimize keeps the chosen template observable; otherwise the compiler could drop a call
    // whose result is unused.
    for (const auto& item : items) benchmark::DoNotOptimize(Platform::UI::ChooseTemplate(selector, item, container));
  }
  // A rate divides the items by the elapsed time, and inverting it gives seconds per item: 100
  // passes over 10,000 items in 0.05 s come to 50 ns. It is read after the loop, when the
  // iteration count is final.
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items.size()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Calls the makers in turn, one call per item, so a maker decides whether its items are new
// objects or the same one again. The list of makers must not be empty, since its size is the
// divisor.
std::vector<Value> Cycle(const std::vector<std::function<Value()>>& makers) {
  std::vector<Value> items;
  for (std::size_t i = 0; i < kItems; ++i) items.push_back(makers[i % makers.size()]());
  return items;
}

template <class T>
Value New() {
  // The choice is made at compile time, so the branch not taken is never instantiated:
  // ExposureExplorerViewModel need not have a default constructor, and the other types need not
  // accept a string.
  if constexpr (std::is_same_v<T, Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel>) {
    return Value(std::make_shared<T>("DoubleExposure"));
  } else {
    return Value(std::make_shared<T>());
  }
}

// The explorer host's selector over every explorer kind in turn: on average half its 17 rules.
void BM_ExplorerSelectorOverEveryKind(benchmark::State& state) {
  namespace E = Lumiva::ViewModels::ItemsExplorers;
  // Neighbouring items are of different kinds, so a pass keeps switching between rules. New builds
  // a separate view model for each of the 10,000 items.
  auto items =
      Cycle({New<E::ShapeEraseExplorerViewModel>, New<E::SketchExplorerViewModel>, New<E::MagicExplorerViewModel>,
             New<E::CanvasEffectExplorerViewModel>, New<E::StyleTransferExplorerViewModel>,
             New<E::CanvasExplorerViewModel>, New<E::PhotoExplorerViewModel>, New<E::TextExplorerViewModel>,
             New<E::StickerExplorerViewModel>, New<E::MaskExplorerViewModel>, New<E::TemplateExplorerViewModel>,
             New<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel>, New<E::RunOutExplorerViewModel>,
             New<E::BrushesExplorerViewModel>, New<E::ExposureExplorerViewModel>,
             New<E::CollageTemplateExplorerViewModel>, New<E::CollageGridExplorerViewModel>});
  auto selector = Selector<LumivaPro::DataTemplateSelectors::ExplorerSelectors::ExplorerTemplateSelector>();
  ChooseAll(state, *selector, items);
}
BENCHMARK(BM_ExplorerSelectorOverEveryKind)->Unit(benchmark::kMicrosecond);

// The worst case: an item of no listed kind goes through all 17 rules and both forms.
void BM_ExplorerSelectorOverUnlistedItems(benchmark::State& state) {
  // A single maker gives a list made up entirely of the unlisted kind, so the figure is not
  // diluted by items that match early.
  auto items = Cycle({New<SelectorTesting::StandInExplorer>});
  auto selector = Selector<LumivaPro::DataTemplateSelectors::ExplorerSelectors::ExplorerTemplateSelector>();
  ChooseAll(state, *selector, items);
}
BENCHMARK(BM_ExplorerSelectorOverUnlistedItems)->Unit(benchmark::kMicrosecond);

// A settings page's settings of every kind, the names read through the registered properties.
void BM_SettingSelectorOverEveryRule(benchmark::State& state) {
  namespace S = LumivaPro::Editor;
  // The setting is made once and captured, so all items of one maker share one object, and each
  // call writes the same name to it again. The Value holds a pointer to SettingBase, so the
  // concrete class is not visible in the pointer's type.
  auto named = [](std::shared_ptr<S::SettingBase> setting, std::string name) {
    return [setting, name] {
      setting->SettingName(name);
      return Value(setting);
    };
  };
  // Unlike the named makers this builds a new setting on each call. It has the base class, an
  // empty collection of children and no name set here.
  auto node = [] {
    auto setting = std::make_shared<S::SettingBase>();
    setting->Children(std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<S::SettingBase>>>());
    return Value(setting);
  };
  // Twelve makers: eleven named settings and the node. The two toggles share a class and differ
  // only in name, as do the three selectors, so class alone does not tell these items apart.
  auto items = Cycle(
      {named(std::make_shared<S::EraseSetting>(), "EraseSettingControl"),
       named(std::make_shared<S::ImageSelectorSetting>(), "ExposureImageChooser"),
       named(std::make_shared<S::SliderSetting>(), "Opacity"), named(std::make_shared<S::ToggleSetting>(), "BW"),
       named(std::make_shared<S::ToggleSetting>(), "IsColor"),
       named(std::make_shared<S::SelectorSetting>(), "BlendingMode"),
       named(std::make_shared<S::SelectorSetting>(), "Font"),
       named(std::make_shared<S::SelectorSetting>(), "TextAlignment"),
       named(std::make_shared<S::ColorPickerSetting>(), "Color"), named(std::make_shared<S::HiddenSetting>(), "Line"),
       named(std::make_shared<S::CoordinateSetting>(), "VerticalArrow"), node});
  auto selector = Selector<LumivaPro::DataTemplateSelectors::SettingTemplateSelector>();
  ChooseAll(state, *selector, items);
}
// The unit applies to the time of a whole pass over the list; the per_item counter is reported
// beside it.
BENCHMARK(BM_SettingSelectorOverEveryRule)->Unit(benchmark::kMicrosecond);

}  // namespace
