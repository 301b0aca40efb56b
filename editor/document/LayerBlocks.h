#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Inkora {
class Layer;
}

namespace LumivaPro::Editor {

class IDrawingServices;

// Engine layers that take no place of their own in the picture's order.
enum class UnplacedLayer {
  // Moves with the sprite layer below it.
  Companion,
  // The sketch sprite's background, which stays directly above the bottom layer.
  SketchBackground,
};

// The picture's order as the document counts it. A sprite's engine layers form one block: its
// DxLayer at the bottom and its companion layers directly above it, and the block takes one place.
// Marked layers take none. Places count from the bottom, as the engine's indexes do.
// User-interface thread only.
class LayerBlocks {
 public:
  using Layer = std::shared_ptr<Inkora::Layer>;
  // Bottom first: a sprite's DxLayer, then its companions.
  using Block = std::vector<Layer>;

  explicit LayerBlocks(IDrawingServices& service) : service_(service) {}
  LayerBlocks(const LayerBlocks&) = delete;
  LayerBlocks& operator=(const LayerBlocks&) = delete;

  void Mark(const Layer& layer, UnplacedLayer kind);
  void Unmark(const Layer& layer);
  // How the layer is marked; none for a layer that takes a place.
  std::optional<UnplacedLayer> MarkOf(const Layer& layer) const;

  // The places in the engine: its layers less the marked ones.
  std::int32_t Count() const;
  // The place of the block whose bottom layer is `bottom`; −1 when that layer is not in the engine.
  std::int32_t PlaceOf(const Layer& bottom) const;
  // Takes the block's layers out of the engine; their textures stay.
  void Remove(const Block& block);
  // Puts the block, which is out of the engine, at `place` (Count() puts it on top); a layer of
  // another block is never split from it, and the sketch background keeps its layer.
  void InsertAt(const Block& block, std::int32_t place);
  // Counted from the top: 0 puts the block on top.
  void InsertReverseAt(const Block& block, std::int32_t fromTop);
  // Puts `companion` into the engine directly above the block, which is in the engine, and marks it.
  void AddCompanion(const Block& block, const Layer& companion);

 private:
  // The engine indexes of the marked layers in the engine, lowest first.
  std::vector<std::int32_t> MarkedIndexes() const;
  // The engine index of the place's bottom layer; the engine's count for the place on top.
  std::int32_t EngineIndexOf(std::int32_t place) const;

  IDrawingServices& service_;
  // Held weakly: a mark never keeps a layer alive, and a layer's identity outlives it here.
  std::map<std::weak_ptr<Inkora::Layer>, UnplacedLayer, std::owner_less<>> marks_;
};

}  // namespace LumivaPro::Editor
