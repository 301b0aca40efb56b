/*
 * Runs a kernel supplied by an EffectDefinition as an effect, with its parameters in one flat
 * block of floats. Create checks the definition first, because the constructor and the accessors
 * index the block without checking again. Values of every form end up in the SetValue that takes
 * an index and bytes, which converts them, stores them and reports a change. The bounds functions
 * and Render pass the same block to the definition's callbacks and fall back to simple answers
 * where an optional one is absent.
 */
#include "platform/graphics/CustomEffect.h"

#include <cstring>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Pointwise.h"

namespace Platform::Graphics {
namespace {

// A type other than Float counts as two floats, so a new property type of another size must be
// handled here.
std::uint32_t SizeOf(EffectPropertyType type) { return type == EffectPropertyType::Float ? 4 : 8; }

void CheckDefinition(const EffectDefinition& d) {
  for (const EffectProperty& p : d.properties) {
    // Offsets count floats, not bytes. In a block of 4 constants a vector at offset 2 fits (2 + 2
    // = 4) and one at 3 does not. The sum is formed in 64 bits so that a huge offset cannot wrap
    // round and pass.
    if (std::uint64_t{p.offset} + SizeOf(p.type) / 4 > d.constantCount) {
      throw GraphicsException(ErrorCode::InvalidArgument,
                              "Property \"" + p.name + "\" lies outside the constant block");
    }
  }
  // Render calls the kernel without testing it; the other callbacks are optional.
  if (!d.rowKernel) throw GraphicsException(ErrorCode::InvalidArgument, "An effect needs a kernel");
}

}  // namespace

std::shared_ptr<CustomEffect> CustomEffect::Create(std::shared_ptr<const EffectDefinition> definition) {
  if (!definition) throw GraphicsException(ErrorCode::InvalidArgument, "No effect definition");
  CheckDefinition(*definition);
  return std::shared_ptr<CustomEffect>(new CustomEffect(std::move(definition)));
}

// The base reads the parameter before it is moved from. After that, members are initialised in the
// order the class declares them, so definition_ must stay declared ahead of constants_ and state_,
// which read it.
CustomEffect::CustomEffect(std::shared_ptr<const EffectDefinition> definition)
    : Effect(definition->inputCount),
      definition_(std::move(definition)),
      constants_(definition_->constantCount),
      state_(definition_->makeState ? definition_->makeState() : nullptr) {
  // Defaults go through SetValue and so are converted like later values. Constants that no
  // property covers keep the vector's initial 0.
  for (std::uint32_t i = 0; i < PropertyCount(); ++i) {
    const EffectProperty& p = definition_->properties[i];
    std::uint8_t bytes[8];
    std::memcpy(bytes, p.defaultValue.data(), 8);
    SetValue(i, std::span<const std::uint8_t>(bytes, SizeOf(p.type)));
  }
}

const EffectProperty& CustomEffect::Property(std::uint32_t index) const {
  if (index >= PropertyCount()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Effect \"" + definition_->displayName +
                                                            "\" has no property " + std::to_string(index));
  }
  return definition_->properties[index];
}

// If two properties share a name, the first one is found.
std::uint32_t CustomEffect::PropertyIndex(std::string_view name) const {
  for (std::uint32_t i = 0; i < PropertyCount(); ++i) {
    if (definition_->properties[i].name == name) return i;
  }
  throw GraphicsException(ErrorCode::InvalidArgument, "Effect \"" + definition_->displayName +
                                                          "\" has no property \"" + std::string(name) + "\"");
}

void CustomEffect::SetValue(std::uint32_t index, std::span<const std::uint8_t> data) {
  const EffectProperty& p = Property(index);
  const std::uint32_t size = SizeOf(p.type);
  if (data.size() != size) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Property \"" + p.name + "\" takes " +
                                                            std::to_string(size) + " bytes, not " +
                                                            std::to_string(data.size()));
  }
  // Copied instead of cast, since the caller's bytes need not be aligned for floats. The size
  // check above limits the copy to 4 or 8 bytes.
  float values[2];
  std::memcpy(values, data.data(), size);
  bool changed = false;
  for (std::uint32_t k = 0; k < size / 4; ++k) {
    // A vector is converted one component at a time. The converted number is what is stored, so
    // GetValue may return something other than what was passed in.
    const float stored = p.convert ? p.convert(values[k]) : values[k];
    float& slot = constants_[p.offset + k];
    // Bitwise, so that storing a NaN again does not count as a change every time.
    changed = changed || std::memcmp(&slot, &stored, 4) != 0;
    slot = stored;
  }
  // Reported once, after all components are in place, and not at all when the stored bits stayed
  // the same.
  if (changed) Changed();
}

void CustomEffect::SetValue(std::string_view name, std::span<const std::uint8_t> data) {
  SetValue(PropertyIndex(name), data);
}

// Passing four bytes lets the size check reject a float meant for a vector property.
void CustomEffect::SetValue(std::uint32_t index, float value) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  SetValue(index, std::span<const std::uint8_t>(bytes));
}

void CustomEffect::SetValue(std::uint32_t index, PointF value) {
  const float values[2] = {value.x, value.y};
  std::uint8_t bytes[8];
  std::memcpy(bytes, values, 8);
  SetValue(index, std::span<const std::uint8_t>(bytes));
}

std::uint32_t CustomEffect::GetValue(std::uint32_t index, std::span<std::uint8_t> buffer) const {
  const EffectProperty& p = Property(index);
  const std::uint32_t size = SizeOf(p.type);
  // An empty buffer asks for the size only, so it is dealt with before the test for a short one.
  if (buffer.empty()) return size;
  if (buffer.size() < size) {
    throw GraphicsException(ErrorCode::InsufficientBuffer, "Property \"" + p.name + "\" needs " +
                                                               std::to_string(size) + " bytes");
  }
  // The offset steps in floats: offset 3 starts at byte 12 of the block.
  std::memcpy(buffer.data(), constants_.data() + p.offset, size);
  return size;
}

// The buffer has room for a vector because GetValue copies the whole value; for a vector property
// the result is its first component.
float CustomEffect::GetFloat(std::uint32_t index) const {
  std::uint8_t bytes[8];
  float value;
  GetValue(index, bytes);
  std::memcpy(&value, bytes, 4);
  return value;
}

PointF CustomEffect::GetVector2(std::uint32_t index) const {
  // Without this test a float property would fill only four of the eight bytes and leave the
  // second component unset.
  if (Property(index).type != EffectPropertyType::Vector2) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Property \"" + Property(index).name + "\" is not a vector");
  }
  std::uint8_t bytes[8];
  float values[2];
  GetValue(index, bytes);
  std::memcpy(values, bytes, 8);
  return {values[0], values[1]};
}

RectI CustomEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  if (definition_->outputRect) return definition_->outputRect(inputs, constants_, scale);
  return inputs.empty() ? RectI{} : inputs[0];
}

RectI CustomEffect::InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                              const EffectScale& scale) const {
  if (definition_->inputRect) {
    return definition_->inputRect(static_cast<std::uint32_t>(index), output, inputBounds, constants_, scale);
  }
  // The default asks each input for just the output's own area, so a kernel that reads
  // neighbouring pixels needs an inputRect callback.
  return output;
}

std::optional<RectI> CustomEffect::OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                                const EffectScale& scale) const {
  // Without a callback the spread of a change is unknown, and no rectangle is given in place of a
  // guess.
  if (!definition_->outputChange) return std::nullopt;
  return definition_->outputChange(static_cast<std::uint32_t>(index), changed, inputBounds, constants_, scale);
}

void CustomEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                          const EffectScale& scale) const {
  CustomKernelArgs args{inputs, constants_, rect, scale};
  args.state = state_.get();
  // Both hooks run once per render, before any row. prepareState goes first, so prepare can
  // already read the updated state. The state stays with the effect between renders, while the
  // result of prepare is held for this one alone.
  if (definition_->prepareState) definition_->prepareState(args);
  std::shared_ptr<const void> prepared;
  if (definition_->prepare) {
    prepared = definition_->prepare(args);
    // args carries a plain pointer; the local shared_ptr keeps the object alive while the kernel
    // uses it.
    args.prepared = prepared.get();
  }
  const auto& kernel = definition_->rowKernel;
  RenderThreads::For(rect.top, rect.bottom, 4, [&](std::int32_t y0, std::int32_t y1) {
    // Bands of rows may run at the same time with the same args, so a kernel must not rely on the
    // order of rows or write outside its own.
    for (std::int32_t y = y0; y < y1; ++y) kernel(args, y, detail::OutputRow(output, rect, y));
  });
}

}  // namespace Platform::Graphics
