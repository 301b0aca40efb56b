/*
 * Translates between engine indexes, which count every layer from the bottom, and places, which
 * leave out the marked layers. Marks hold their layers weakly, and indexes are read from the
 * engine at each call, so there is no stored order to keep in step. To move a block, take it out
 * with Remove first: InsertAt counts places among the layers then in the engine.
 */
#include "editor/document/LayerBlocks.h"

#include <algorithm>
#include <string>

#include "editor/document/IDrawingServices.h"
#include "editor/document/UiThread.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

void LayerBlocks::Mark(const Layer& layer, UnplacedLayer kind) {
  AssertUiThread();
  if (!layer) throw Platform::Runtime::ArgumentNullException("layer");
  // Marks of destroyed layers are dropped here, which keeps the map from growing with dead
  // entries.
  std::erase_if(marks_, [](const auto& mark) { return mark.first.expired(); });
  marks_[layer] = kind;
}

void LayerBlocks::Unmark(const Layer& layer) {
  if (layer) marks_.erase(layer);
}

std::optional<UnplacedLayer> LayerBlocks::MarkOf(const Layer& layer) const {
  if (!layer) return std::nullopt;
  const auto found = marks_.find(layer);
  if (found == marks_.end()) return std::nullopt;
  return found->second;
}

std::vector<std::int32_t> LayerBlocks::MarkedIndexes() const {
  std::vector<std::int32_t> indexes;
  for (const auto& [weak, kind] : marks_) {
    if (const auto layer = weak.lock()) {
      // A marked layer that is out of the engine is skipped but keeps its mark, so it is left out
      // of the places again when it returns.
      if (const auto index = service_.GetLayerIndexOnEngine(layer); index >= 0) indexes.push_back(index);
    }
  }
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

std::int32_t LayerBlocks::Count() const {
  return service_.GetDXLayersCount() - static_cast<std::int32_t>(MarkedIndexes().size());
}

std::int32_t LayerBlocks::PlaceOf(const Layer& bottom) const {
  AssertUiThread();
  const auto index = service_.GetLayerIndexOnEngine(bottom);
  if (index < 0) return -1;
  const auto marked = MarkedIndexes();
  // Subtracts the marked layers below this one: with marks at 1 and 3, engine index 4 is place 2.
  return index - static_cast<std::int32_t>(std::lower_bound(marked.begin(), marked.end(), index) - marked.begin());
}

std::int32_t LayerBlocks::EngineIndexOf(std::int32_t place) const {
  const auto marked = MarkedIndexes();
  const auto count = service_.GetDXLayersCount();
  std::int32_t seen = 0;
  for (std::int32_t index = 0; index < count; ++index) {
    if (std::binary_search(marked.begin(), marked.end(), index)) continue;
    if (seen++ == place) return index;
  }
  // A place equal to the number of unmarked layers ends here and means the very top, above any
  // marked layers too.
  return count;
}

void LayerBlocks::Remove(const Block& block) {
  AssertUiThread();
  for (const auto& layer : block)
    if (layer) service_.RemoveLayerFromEngine(layer);
}

void LayerBlocks::InsertAt(const Block& block, std::int32_t place) {
  AssertUiThread();
  if (place < 0 || place > Count()) {
    throw Platform::Runtime::ArgumentOutOfRangeException("place", "A sprite's layers cannot move to place " +
                                                                      std::to_string(place));
  }
  // Looked up once, before the engine changes. The block goes directly below the layer now at that
  // place, and so above any marked layers beneath it.
  std::int32_t index = EngineIndexOf(place);
  for (const auto& layer : block) {
    if (!layer) continue;
    // Counted from the top, the engine's insertion takes every index up to the count.
    service_.AddLayerReverseAt(layer, service_.GetDXLayersCount() - index);
    // Each layer lands above the one before, keeping the block's order from bottom to top. With 5
    // layers and index 2 the distance from the top is 3; after the insertion it is 6 − 3, again 3.
    ++index;
  }
}

// With three unmarked layers, 0 from the top is place 3 and 1 is place 2.
void LayerBlocks::InsertReverseAt(const Block& block, std::int32_t fromTop) { InsertAt(block, Count() - fromTop); }

void LayerBlocks::AddCompanion(const Block& block, const Layer& companion) {
  AssertUiThread();
  if (!companion) throw Platform::Runtime::ArgumentNullException("companion");
  if (block.empty() || !block.front() || service_.GetLayerIndexOnEngine(block.front()) < 0) {
    throw Platform::Runtime::InvalidOperationException(
        "A companion layer goes above its sprite's layer, which is not in the picture");
  }
  // The companion goes above the block's highest layer, wherever that lies: for top 2 among 5
  // layers the distance is 2, which gives it index 3.
  std::int32_t top = -1;
  for (const auto& layer : block)
    if (layer) top = std::max(top, service_.GetLayerIndexOnEngine(layer));
  service_.AddLayerReverseAt(companion, service_.GetDXLayersCount() - (top + 1));
  Mark(companion, UnplacedLayer::Companion);
}

}  // namespace LumivaPro::Editor
