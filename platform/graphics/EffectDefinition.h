#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/EffectId.h"
#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

enum class EffectPropertyType { Float, Vector2 };

// One property of a registered effect, set and read by its index (its place in the definition)
// or its name, and stored as one or two floats in the effect's constant block.
struct EffectProperty {
  std::string name;
  EffectPropertyType type = EffectPropertyType::Float;
  std::uint32_t offset = 0;  // index of its first float in the constant block
  std::array<float, 2> defaultValue{};  // set through `convert` when the effect is created
  // What is stored for a value given (each component); none stores it unchanged. Getters
  // return what was stored.
  std::function<float(float)> convert;
};

// What a kernel keeps between the renders of one effect: tables that depend on only some of its
// constants, say, so that a change of the others does not redo them.
struct KernelState {
  virtual ~KernelState() = default;
};

// What a row kernel sees: the inputs over what it asked for (transparent elsewhere), the
// constant block, the output rectangle, the drawing's scale and the effect's KernelState (null
// when its definition makes none).
struct CustomKernelArgs {
  std::span<const PixelRegion> inputs;
  std::span<const float> constants;
  RectI output;
  EffectScale scale;
  // What the definition's `prepare` made for this render; null without one.
  const void* prepared = nullptr;
  KernelState* state = nullptr;
};

// A kind of effect supplied from outside the graphics layer: registered once under its id
// (EffectRegistry), then created by that id.
struct EffectDefinition {
  EffectId id;
  std::string displayName;
  std::uint32_t inputCount = 1;
  std::uint32_t constantCount = 0;  // floats in the constant block
  std::vector<EffectProperty> properties;
  // Where the output can be visible, from the inputs' bounds (empty for unset inputs); input
  // 0's bounds when not given.
  std::function<RectI(std::span<const RectI> inputs, std::span<const float> constants, const EffectScale&)>
      outputRect;
  // The part of input `index` the kernel reads for an output rectangle; that same rectangle
  // when not given.
  std::function<RectI(std::uint32_t index, const RectI& output, const RectI& inputBounds,
                      std::span<const float> constants, const EffectScale&)>
      inputRect;
  // Writes row y of the output: output.Width() premultiplied BGRA pixels from `row`. Called for
  // many rows at once from RenderThreads; keeps nothing between rows but what `prepare` let the
  // state hold for it.
  std::function<void(const CustomKernelArgs&, std::int32_t y, std::uint8_t* row)> rowKernel;
  // Where pixels of input `index` that changed over `changed` change the output, with the
  // constants as they are now; none when that cannot be told. Without it a change anywhere
  // counts as a change of the whole output.
  std::function<std::optional<RectI>(std::uint32_t index, const RectI& changed, const RectI& inputBounds,
                                     std::span<const float> constants, const EffectScale&)>
      outputChange;
  // Work every row would otherwise redo (a line all rows sample), done once per render before
  // the rows and handed to each as `prepared`. Optional; may answer null.
  std::function<std::shared_ptr<const void>(const CustomKernelArgs&)> prepare{};
  // Optional: the effect's KernelState, made with it and kept across renders; and a step run once
  // before the rows of each render, on the rendering thread, that brings it up to date.
  std::function<std::unique_ptr<KernelState>()> makeState = {};
  std::function<void(const CustomKernelArgs&)> prepareState = {};
};

}  // namespace Platform::Graphics
