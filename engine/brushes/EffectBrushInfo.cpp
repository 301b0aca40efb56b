/*
 * Holds the parameters and cached state that a family of effect brushes shares. The accessors here
 * refuse a disposed record, and setters raise the version even when the new value equals the old,
 * so a changed version means a setter ran, not that a value differs. Kernel registration is
 * separate from any record: it is static, process-wide and serialised by a mutex.
 */
#include "engine/brushes/EffectBrushInfo.h"

#include <mutex>

#include "engine/core/ImageProcessingComponent.h"
#include "engine/corvane/ImageWrappers.h"
#include "engine/corvane/REffect.h"
#include "engine/corvane/SessionWrapper.h"
#include "platform/runtime/GlobalSlot.h"

namespace Inkora {
namespace {

// Whether the component's kernels are registered, and what registers them (a test's counter, or
// none for the component's own): slots, so that they are put back with the kernel registry.
Platform::Runtime::GlobalSlot<bool> g_kernelRegistered;
Platform::Runtime::GlobalSlot<std::function<void()>> g_initKernel;
// One registration at a time, so that the flag never says more than the registry holds.
std::mutex g_registering;

}  // namespace

// The reference is good only until Dispose, which swaps the bytes out.
const std::vector<std::uint8_t>& PngBuffer::Bytes() const {
  ThrowIfDisposed();
  return bytes_;
}

EffectBrushInfo::EffectBrushInfo() = default;
EffectBrushInfo::~EffectBrushInfo() = default;

std::shared_ptr<XUImage> EffectBrushInfo::SourceImage() const {
  ThrowIfDisposed();
  return sourceImage_;
}

// Leaves the cached session alone; EffectBrush compares the bitmap at its next CreateBitmap and
// replaces the session if it differs.
void EffectBrushInfo::SourceImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  sourceImage_ = std::move(value);
  Changed();
}

std::shared_ptr<XUImage> EffectBrushInfo::EffectImage() const {
  ThrowIfDisposed();
  return effectImage_;
}

// EffectBrush::Draw calls this with its result, so a finished draw raises the version as well;
// code that redraws on a version change has to allow for that.
void EffectBrushInfo::EffectImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  effectImage_ = std::move(value);
  Changed();
}

std::int32_t EffectBrushInfo::EffectWidth() const {
  ThrowIfDisposed();
  return effectWidth_;
}

// Stored as given, zero and negative values included; the range is up to the brush that reads it.
void EffectBrushInfo::EffectWidth(std::int32_t value) {
  ThrowIfDisposed();
  effectWidth_ = value;
  Changed();
}

std::int32_t EffectBrushInfo::EffectHeight() const {
  ThrowIfDisposed();
  return effectHeight_;
}

void EffectBrushInfo::EffectHeight(std::int32_t value) {
  ThrowIfDisposed();
  effectHeight_ = value;
  Changed();
}

Platform::Graphics::Color EffectBrushInfo::StrokeColor() const {
  ThrowIfDisposed();
  return strokeColor_;
}

void EffectBrushInfo::StrokeColor(Platform::Graphics::Color value) {
  ThrowIfDisposed();
  strokeColor_ = value;
  Changed();
}

Platform::Graphics::Color EffectBrushInfo::FillColor() const {
  ThrowIfDisposed();
  return fillColor_;
}

void EffectBrushInfo::FillColor(Platform::Graphics::Color value) {
  ThrowIfDisposed();
  fillColor_ = value;
  Changed();
}

std::int32_t EffectBrushInfo::StrokeThickness() const {
  ThrowIfDisposed();
  return strokeThickness_;
}

void EffectBrushInfo::StrokeThickness(std::int32_t value) {
  ThrowIfDisposed();
  strokeThickness_ = value;
  Changed();
}

bool EffectBrushInfo::LetUpdate() const {
  ThrowIfDisposed();
  return letUpdate_;
}

void EffectBrushInfo::LetUpdate(bool value) {
  ThrowIfDisposed();
  letUpdate_ = value;
  Changed();
}

float EffectBrushInfo::EffectAlpha() const {
  ThrowIfDisposed();
  return effectAlpha_;
}

// Not clamped: 1.5 is kept as 1.5.
void EffectBrushInfo::EffectAlpha(float value) {
  ThrowIfDisposed();
  effectAlpha_ = value;
  Changed();
}

bool EffectBrushInfo::IsDrawMode() const {
  ThrowIfDisposed();
  return isDrawMode_;
}

void EffectBrushInfo::IsDrawMode(bool value) {
  ThrowIfDisposed();
  isDrawMode_ = value;
  Changed();
}

bool EffectBrushInfo::NeedToCompose() const {
  ThrowIfDisposed();
  return needToCompose_;
}

void EffectBrushInfo::NeedToCompose(bool value) {
  ThrowIfDisposed();
  needToCompose_ = value;
  Changed();
}

bool EffectBrushInfo::IsCircleMode() const {
  ThrowIfDisposed();
  return isCircleMode_;
}

void EffectBrushInfo::IsCircleMode(bool value) {
  ThrowIfDisposed();
  isCircleMode_ = value;
  Changed();
}

bool EffectBrushInfo::IsErasing() const {
  ThrowIfDisposed();
  return isErasing_;
}

void EffectBrushInfo::IsErasing(bool value) {
  ThrowIfDisposed();
  isErasing_ = value;
  Changed();
}

bool EffectBrushInfo::FillChanged() const {
  ThrowIfDisposed();
  return fillChanged_;
}

void EffectBrushInfo::FillChanged(bool value) {
  ThrowIfDisposed();
  fillChanged_ = value;
  Changed();
}

bool EffectBrushInfo::DrawThumbnails() const {
  ThrowIfDisposed();
  return drawThumbnails_;
}

void EffectBrushInfo::DrawThumbnails(bool value) {
  ThrowIfDisposed();
  drawThumbnails_ = value;
  Changed();
}

// The reference follows the member, so a later set or disposal changes what it shows; copy the
// bytes to keep them. No value and an empty vector are different states.
const std::optional<EffectBrushInfo::Bytes>& EffectBrushInfo::DecodedPng() const {
  ThrowIfDisposed();
  return decodedPng_;
}

void EffectBrushInfo::DecodedPng(std::optional<Bytes> value) {
  ThrowIfDisposed();
  decodedPng_ = std::move(value);
  Changed();
}

const std::optional<EffectBrushInfo::Bytes>& EffectBrushInfo::EncodedPng() const {
  ThrowIfDisposed();
  return encodedPng_;
}

void EffectBrushInfo::EncodedPng(std::optional<Bytes> value) {
  ThrowIfDisposed();
  encodedPng_ = std::move(value);
  Changed();
}

// Replacing the list does not disturb a caller looping over its copy, as EffectBrush::SetEffect
// does. Editing a node through the copy changes the shared node without raising the version.
std::vector<std::shared_ptr<KernelNode>> EffectBrushInfo::ParametersList() const {
  ThrowIfDisposed();
  return parameters_;
}

// Null entries are accepted; EffectBrush::SetEffect skips them.
void EffectBrushInfo::ParametersList(std::vector<std::shared_ptr<KernelNode>> value) {
  ThrowIfDisposed();
  parameters_ = std::move(value);
  Changed();
}

const DrawLut& EffectBrushInfo::drawLut() const {
  ThrowIfDisposed();
  return drawLut_;
}

void EffectBrushInfo::drawLut(DrawLut value) {
  ThrowIfDisposed();
  drawLut_ = std::move(value);
  Changed();
}

// The string is kept as the graph's text itself; nothing here opens it as a path. EffectBrush
// reads it only while making a session. An empty string removes the text.
void EffectBrushInfo::SetJsonPath(const std::string& JsonPath) {
  ThrowIfDisposed();
  if (JsonPath.empty())
    state_.graphText.reset();
  else
    state_.graphText = JsonPath;
  Changed();
}

// Only converts the given bytes: the record and its version stay as they are.
EffectBrushInfo::Bytes EffectBrushInfo::GetPNGFromFile(std::span<const std::uint8_t> buffer) const {
  ThrowIfDisposed();
  return ImageProcessingComponent::MakePng(buffer);
}

// Entries keep call order, and repeated or empty buffers get entries of their own.
void EffectBrushInfo::AddToBuffer(std::span<const std::uint8_t> buffer) {
  ThrowIfDisposed();
  state_.pngBuffers.push_back(std::make_shared<PngBuffer>(Bytes(buffer.begin(), buffer.end())));
  Changed();
}

// The selection is held twice, as a flag on each triangle and as a list, so both are cleared
// together to keep them in agreement. The triangles and their geometry stay cached.
void EffectBrushInfo::ClearSelection() {
  ThrowIfDisposed();
  for (TriangleCacheEntry& entry : state_.triangles) entry.selected = false;
  state_.selection.clear();
  Changed();
}

void EffectBrushInfo::RegisterKernel() {
  // Held during the registration itself, so a second caller waits until the kernels are there
  // instead of returning early. The mutex is not recursive: an installed function must not call
  // RegisterKernel.
  std::lock_guard lock(g_registering);
  if (g_kernelRegistered.Get()) return;
  if (const auto initKernel = g_initKernel.Get())
    initKernel();
  else
    Corvane::REffect::initKernel();
  // Set last, so that a registration that throws leaves the flag clear and the next call tries
  // again.
  g_kernelRegistered.Set(true);
}

bool EffectBrushInfo::m_kernel_is_registered() { return g_kernelRegistered.Get(); }

// Changes the flag alone, not the kernels: true makes RegisterKernel return at once, false makes
// it register again.
void EffectBrushInfo::m_kernel_is_registered(bool value) { g_kernelRegistered.Set(value); }

// Takes effect at the next registration, so once the flag is set it has to be cleared before the
// new function is called.
void EffectBrushInfo::InitKernelFunction(std::function<void()> initKernel) { g_initKernel.Set(std::move(initKernel)); }

// Hands out the live state: changes made through the reference do not raise the version, and
// disposal resets what it refers to.
EffectBrushInfo::State& EffectBrushInfo::Internal() {
  ThrowIfDisposed();
  return state_;
}

const EffectBrushInfo::State& EffectBrushInfo::Internal() const {
  ThrowIfDisposed();
  return state_;
}

// Assigning a fresh state drops the session, cached triangles, selection and buffers in one step,
// including fields added to State later. Images and nodes live on if others still hold them. Plain
// numbers and flags own nothing and are left, as their accessors refuse a disposed record.
void EffectBrushInfo::Teardown() {
  state_ = State{};
  sourceImage_.reset();
  effectImage_.reset();
  decodedPng_.reset();
  encodedPng_.reset();
  parameters_.clear();
  drawLut_ = nullptr;
}

}  // namespace Inkora
