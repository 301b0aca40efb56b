#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Closable.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Event.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class For;

class ContextSourcePresenter;
class DrawingContext;
class XUImage;

// The document's renderer: an ordered list of layers (index 0 at the bottom) composed over a
// background colour. Every Draw renders every layer, each over the picture of those below, then
// presents the top layer's output. Layers keep their effect graphs between frames, so what did
// not change is not computed again; the picture is the same as if every graph were built anew.
// A brush or a picture's load that raises while its layer renders ends that brush or leaves the
// layer without its picture, never the frame: DrawFailed is raised once for it and a line goes to
// the diagnostic trace.
class DrawEngine final : public Closable {
 public:
  DrawEngine();
  explicit DrawEngine(std::shared_ptr<DrawingContext> context);
  explicit DrawEngine(std::shared_ptr<ContextSourcePresenter> presenter);
  DrawEngine(std::shared_ptr<DrawingContext> context, std::shared_ptr<ContextSourcePresenter> presenter);
  ~DrawEngine() override;

  // −1 when the layer is not in the list; the lowest index when it is there twice.
  std::int32_t GetLayerIndex(const std::shared_ptr<Layer>& layer) const;
  void AddLayer(std::shared_ptr<Layer> layer);
  // Fails with ArgumentOutOfRange for an index outside 0…count.
  void AddLayerAt(std::int32_t index, std::shared_ptr<Layer> layerq);
  // Inserts at count − index: 0 puts it on top, count at the bottom.
  void AddLayerAtReverse(std::int32_t index, std::shared_ptr<Layer> layerq);
  // Fail with Argument when the reference layer is not in the list.
  void AddLayerAfter(const std::shared_ptr<Layer>& addAfterLayer, std::shared_ptr<Layer> addedLayer);
  void AddLayerBefor(const std::shared_ptr<Layer>& addBeforLayer, std::shared_ptr<Layer> addedLayer);
  // Unloads the layer's texture, even when the layer is not in the list, then removes it.
  void RemoveLayer(const std::shared_ptr<Layer>& layer);
  void RemoveLayerFromEngine(const std::shared_ptr<Layer>& layer);
  void BringToFront(const std::shared_ptr<Layer>& layer);
  void SetScreenBackgroundColor(Platform::Graphics::Color color);
  // Fails with ArgumentOutOfRange for an index outside the list.
  void RemoveAt(std::int32_t index);
  void RemoveAll();
  std::int32_t GetLayersCount() const;
  bool IsDone() const;
  void Draw();
  void SetUpEngine(std::shared_ptr<ContextSourcePresenter> presenter);
  // The composition at width × height pixels; none without layers. Fails with InvalidOperation
  // while a layer waits for its picture, rather than return a partial picture.
  std::shared_ptr<XUImage> ReturnScreenshot(std::int32_t width, std::int32_t height);
  // The same, delivered once every layer has its picture (at once when none waits).
  void ReturnScreenshot(std::int32_t width, std::int32_t height,
                        std::function<void(std::shared_ptr<XUImage>)> ready);
  Platform::Runtime::Event<const RenderFailure&>& DrawFailed() { return *failed_; }
  std::shared_ptr<DrawingContext> DrawContext() const;
  void DrawContext(std::shared_ptr<DrawingContext> value);
  void DXDispose();

  // Whether layers keep their effect graphs between frames (on by default); off, every graph is
  // built anew on each frame, as the reference the kept graphs must match.
  bool CachesLayerOutput() const { return caches_; }
  void CachesLayerOutput(bool value) { caches_ = value; }

 protected:
  void Teardown() override;

 private:
  using Final = std::function<void(std::shared_ptr<Platform::Graphics::Image>)>;
  void RenderLayers(Final final);
  DrawingContext& Context() const;
  void Insert(std::size_t position, std::shared_ptr<Layer> layer);
  std::size_t PositionOf(const std::shared_ptr<Layer>& layer, const char* name) const;

  // The frames the last targets hold (a swap chain draws into the frame before the last one
  // again), so that a target is redrawn only where the picture changed since.
  struct Composed {
    std::weak_ptr<Platform::Graphics::Bitmap> target;
    std::uint64_t targetVersion = 0;
    std::shared_ptr<Platform::Graphics::Image> picture;
    std::uint64_t pictureVersion = 0;
    Platform::Graphics::ColorF background;
  };
  static std::optional<Platform::Graphics::RectI> StalePart(const Platform::Graphics::DeviceContext& device,
                                                            const std::vector<Composed>& composed,
                                                            const std::shared_ptr<Platform::Graphics::Image>& picture,
                                                            const Platform::Graphics::ColorF& background);
  static void Remember(std::vector<Composed>& composed, const Platform::Graphics::DeviceContext& device,
                       const std::shared_ptr<Platform::Graphics::Image>& picture,
                       const Platform::Graphics::ColorF& background);

  // What the frame on screen was made of.
  struct Shown {
    std::shared_ptr<DrawingContext> context;
    std::shared_ptr<ContextSourcePresenter> presenter;
    std::shared_ptr<Platform::Graphics::Image> picture;
    std::uint64_t version = 0;
    Platform::Graphics::ColorF background;
    std::weak_ptr<Platform::Graphics::Bitmap> target;
    bool presented = false;
    std::vector<Composed> composed;
  };

  std::shared_ptr<DrawingContext> context_;
  std::vector<std::shared_ptr<Layer>> layers_;
  std::shared_ptr<Shown> shown_ = std::make_shared<Shown>();
  // One frame's run over the layers: a snapshot of the list, the picture so far, the loop.
  struct FrameRun {
    std::vector<std::shared_ptr<Layer>> layers;
    std::shared_ptr<Platform::Graphics::Image> picture;
    std::shared_ptr<For> loop;
  };
  std::shared_ptr<FrameRun> frame_;
  Platform::Graphics::ColorF background_;
  bool done_ = false;
  bool caches_ = true;
  // Shared with renders that finish after a load has answered late.
  std::shared_ptr<Platform::Runtime::Event<const RenderFailure&>> failed_ =
      std::make_shared<Platform::Runtime::Event<const RenderFailure&>>();
};

}  // namespace Inkora
