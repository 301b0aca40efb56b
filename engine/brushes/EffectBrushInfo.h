#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Closable.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/KernelNode.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/IDisposable.h"

namespace Corvane {
class ImageWrapperARGB;
class ImageWrapper8;
class SessionWrapper;
}  // namespace Corvane

namespace Inkora {

// One table of the LUT brush's thumbnail list. The first Dispose releases the bytes.
class PngBuffer final : public Closable, public Platform::Runtime::IDisposable {
 public:
  explicit PngBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Object-disposed after Dispose.
  const std::vector<std::uint8_t>& Bytes() const;
  void Dispose() override { Closable::Dispose(); }

 private:
  void Teardown() override { std::vector<std::uint8_t>().swap(bytes_); }
  std::vector<std::uint8_t> bytes_;
};

// One drawn triangle of the triangle brushes, kept for selecting and repainting.
struct TriangleCacheEntry {
  float outlineWidth = 0;
  bool selected = false;
  std::shared_ptr<Platform::Graphics::SolidColorBrush> fill;
  std::shared_ptr<Platform::Graphics::SolidColorBrush> outline;
  std::shared_ptr<Platform::Graphics::PathGeometry> geometry;
  Platform::Graphics::RectF bounds;  // of the geometry, for a quick test before the exact one
  std::array<Platform::Graphics::PointF, 3> corners{};
  // What the fill and outline cover, kept while the geometry, the width and the device's
  // transform and target stay the same, so a repaint does not rasterise again.
  std::shared_ptr<const Platform::Graphics::CoverageRuns> fillCoverage, outlineCoverage;
};

// The parameters shared by the brushes that run a graph of the image-processing component or a
// colour table over a picture (low-poly, polygon, effect and LUT brushes), and what those brushes
// keep between draws. Held by reference and read at every draw; every setter bumps Version().
class EffectBrushInfo final : public Closable, public Platform::Runtime::IDisposable {
 public:
  using Bytes = std::vector<std::uint8_t>;

  EffectBrushInfo();
  ~EffectBrushInfo() override;

  std::shared_ptr<XUImage> SourceImage() const;
  void SourceImage(std::shared_ptr<XUImage> value);
  std::shared_ptr<XUImage> EffectImage() const;
  void EffectImage(std::shared_ptr<XUImage> value);
  void SetJsonPath(const std::string& JsonPath);
  // Setting keeps a copy; none until set.
  const std::optional<Bytes>& DecodedPng() const;
  void DecodedPng(std::optional<Bytes> value);
  const std::optional<Bytes>& EncodedPng() const;
  void EncodedPng(std::optional<Bytes> value);
  // The component's effect-file reader (ImageProcessingComponent::MakePng).
  Bytes GetPNGFromFile(std::span<const std::uint8_t> buffer) const;
  // Appends a PngBuffer holding a copy.
  void AddToBuffer(std::span<const std::uint8_t> buffer);
  std::int32_t EffectWidth() const;
  void EffectWidth(std::int32_t value);
  std::int32_t EffectHeight() const;
  void EffectHeight(std::int32_t value);
  // A copy of the list; the nodes themselves are shared.
  std::vector<std::shared_ptr<KernelNode>> ParametersList() const;
  void ParametersList(std::vector<std::shared_ptr<KernelNode>> value);
  Platform::Graphics::Color StrokeColor() const;
  void StrokeColor(Platform::Graphics::Color value);
  Platform::Graphics::Color FillColor() const;
  void FillColor(Platform::Graphics::Color value);
  std::int32_t StrokeThickness() const;
  void StrokeThickness(std::int32_t value);
  bool LetUpdate() const;
  void LetUpdate(bool value);
  float EffectAlpha() const;
  void EffectAlpha(float value);
  bool IsDrawMode() const;
  void IsDrawMode(bool value);
  bool NeedToCompose() const;
  void NeedToCompose(bool value);
  bool IsCircleMode() const;
  void IsCircleMode(bool value);
  bool IsErasing() const;
  void IsErasing(bool value);
  bool FillChanged() const;
  void FillChanged(bool value);
  bool DrawThumbnails() const;
  void DrawThumbnails(bool value);
  const DrawLut& drawLut() const;
  void drawLut(DrawLut value);
  // Clears every cached triangle's selected flag and empties the selection list.
  void ClearSelection();

  // Calls the component's initKernel once per process, and again after the flag is cleared.
  static void RegisterKernel();
  static bool m_kernel_is_registered();
  static void m_kernel_is_registered(bool value);
  // What RegisterKernel calls; tests install a counter. Empty restores the component's own.
  static void InitKernelFunction(std::function<void()> initKernel);

  void Dispose() override { Closable::Dispose(); }
  std::uint64_t Version() const { return version_; }

  // What the brushes of this family keep here between draws. Object-disposed after disposal.
  struct State {
    std::optional<std::string> graphText;
    Bytes colourBuffer;
    std::vector<TriangleCacheEntry> triangles;
    std::vector<std::int32_t> selection;
    std::shared_ptr<Corvane::ImageWrapperARGB> argbImage;
    std::shared_ptr<Corvane::ImageWrapper8> grayImage;
    std::shared_ptr<Corvane::SessionWrapper> session;
    // The picture the effect brush made `session` with, as it was then (its content version).
    std::weak_ptr<const Platform::Graphics::Bitmap> sessionPicture;
    std::uint64_t sessionPictureVersion = 0;
    std::vector<std::shared_ptr<PngBuffer>> pngBuffers;
  };
  State& Internal();
  const State& Internal() const;

 private:
  void Teardown() override;
  void Changed() { ++version_; }

  std::shared_ptr<XUImage> sourceImage_, effectImage_;
  std::optional<Bytes> decodedPng_, encodedPng_;
  std::int32_t effectWidth_ = 0, effectHeight_ = 0;
  std::vector<std::shared_ptr<KernelNode>> parameters_;
  Platform::Graphics::Color strokeColor_{}, fillColor_{};
  std::int32_t strokeThickness_ = 0;
  bool letUpdate_ = false;
  float effectAlpha_ = 0;
  bool isDrawMode_ = false, needToCompose_ = false, isCircleMode_ = false, isErasing_ = false, fillChanged_ = false,
       drawThumbnails_ = false;
  DrawLut drawLut_;
  State state_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
