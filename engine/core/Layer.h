#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AdjustInfo.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/LayerEffectGraph.h"
#include "engine/core/Matrix.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/Event.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class Brush;
class DrawingContext;
class Layer;
class XUImage;

// What failed while a layer rendered: one of its brushes, or (no brush) its picture's load. The
// layer has gone on without it; later frames draw on.
struct RenderFailure {
  std::shared_ptr<Layer> layer;
  std::shared_ptr<Brush> brush;
  std::exception_ptr error;
};
using RenderFailed = std::function<void(const RenderFailure&)>;
// One line for the diagnostic trace.
std::string Describe(const RenderFailure& failure);

// One picture element: a texture, the brushes drawn onto it, a placement (Matrix), colour
// adjustments, a blend mode, fill, shadow and outline. Rendering draws the brushes into a working
// copy of the texture, bakes finished strokes into the texture and hands on the layer's effect
// graph over the picture below. None of the setters marks the layer draw-needed.
class Layer final : public Matrix {
 public:
  Layer();
  explicit Layer(bool isSourceOverPrimitiveBlendNeeded);
  Layer(std::shared_ptr<XUImage> texture, bool IsCenteredTranslation);
  ~Layer() override;

  void ClearAllBrushes();
  // Raised when the first texture given loads a new bitmap.
  Platform::Runtime::Event<>& TextureLoaded();
  void AddBrush(std::shared_ptr<Brush> brush);
  void DrawNeeded();
  // The operations below on a layer without a texture fail with "Bitmap was null".
  void Clear(const std::shared_ptr<DrawingContext>& context, Platform::Graphics::Color color);
  // The texture becomes `sourceImage` where the layer was transparent and transparent where it
  // was opaque.
  void InvertLayerBitmap(const std::shared_ptr<DrawingContext>& drawingContext,
                         const std::shared_ptr<XUImage>& sourceImage);
  // Fails with ArgumentNull for no image.
  void SetTexture(std::shared_ptr<XUImage> texture);
  void SetShadowOpacity(float opacity);
  void SetShadowParams(float Blur, float TranslationX, float TranslationY, bool HasShadow);
  void SetPhotoStrokeparm(float Thicness);
  // Keeps the rectangle from (startX, startY) to the right and bottom edges (width, heght).
  void CropImage(const std::shared_ptr<DrawingContext>& context, float startX, float startY, float width,
                 float heght);
  // Has no lasting effect: no uncropped copy is kept.
  void UndoCropImage(const std::shared_ptr<DrawingContext>& context);
  std::shared_ptr<XUImage> GetTexture() const;
  // Draws the other layer's texture over this one's at its own size with its opacity.
  void MergeWithLayer(const std::shared_ptr<DrawingContext>& drawingContext, const std::shared_ptr<Layer>& layer);
  void Destroy();
  std::shared_ptr<AdjustInfo> GetAdjustInfo() const;
  // Holds the given record itself; none is refused.
  void SetAdjustInfo(std::shared_ptr<AdjustInfo> colorize);
  bool IsLoaded() const;
  void IsLoaded(bool value);
  bool PhotoStrok() const;
  void PhotoStrok(bool value);
  bool IsDrawNeeded() const;
  void IsDrawNeeded(bool value);
  // 1024 without a texture.
  float TexturePixelWidth() const;
  float TexturePixelHeight() const;
  Platform::Graphics::Color FillColor() const;
  void FillColor(Platform::Graphics::Color value);
  // A colour with no alpha reads as opaque black, and is stored so.
  Platform::Graphics::Color ShadowColor() const;
  void ShadowColor(Platform::Graphics::Color value);
  Platform::Graphics::Color ColorOfStrokePhoto() const;
  void ColorOfStrokePhoto(Platform::Graphics::Color value);
  float ColorizeValue() const;
  void ColorizeValue(float value);
  float SaturationValue() const;
  void SaturationValue(float value);
  float HueValue() const;
  void HueValue(float value);
  float BlurValue() const;
  void BlurValue(float value);
  bool HasFillColor() const;
  float ShadowBlur() const;
  void ShadowBlur(float value);
  float ShadowTranslationX() const;
  void ShadowTranslationX(float value);
  float ShadowTranslationY() const;
  void ShadowTranslationY(float value);
  BlendModes BlendMode() const;
  void BlendMode(BlendModes value);

  // Renders the layer over `below` and calls `completion` once with its output, now or when
  // its texture has loaded. With `keepGraph` off the effect graph is built afresh, as a
  // reference for the kept one. A texture that cannot load (no bitmap and nobody to ask, or a
  // request that raised) draws as no texture, and a brush that raises is taken out as finished
  // with nothing drawn; each such failure goes to `failed` once (without it, to the diagnostic
  // trace).
  void Render(const std::shared_ptr<DrawingContext>& context, std::shared_ptr<Platform::Graphics::Image> below,
              std::function<void(std::shared_ptr<Platform::Graphics::Image>)> completion, bool keepGraph = true,
              RenderFailed failed = {});

  const std::vector<std::shared_ptr<Brush>>& Brushes() const { return brushes_; }
  bool HasShadow() const { return hasShadow_; }
  float PhotoStrokeThickness() const { return photoStrokeThickness_; }
  // The graph the last render used.
  const LayerEffectGraph& Graph() const { return *graph_; }

 protected:
  void Teardown() override;

 private:
  struct Pass;
  std::shared_ptr<Platform::Graphics::Bitmap> TextureBitmap() const;
  void RenderWith(const std::shared_ptr<DrawingContext>& context, std::shared_ptr<Platform::Graphics::Bitmap> bitmap,
                  std::shared_ptr<Platform::Graphics::Image> below,
                  std::function<void(std::shared_ptr<Platform::Graphics::Image>)> completion, bool keepGraph,
                  RenderFailed failed);
  void PrepareWorkingContext(const std::shared_ptr<DrawingContext>& context,
                             const std::shared_ptr<Platform::Graphics::Bitmap>& bitmap, bool keepGraph);
  void DrawBrush(const std::shared_ptr<Pass>& pass, std::int32_t index);
  void BrushDrawn(const std::shared_ptr<Pass>& pass, std::int32_t index);
  void FinishPass(const std::shared_ptr<Pass>& pass);
  bool CanLoadTexture() const;
  void RestoreWorkingState();
  void BakedFromWorking();
  std::shared_ptr<Platform::Graphics::Bitmap> Publish(const std::shared_ptr<Platform::Graphics::Bitmap>& working,
                                                      const std::shared_ptr<Platform::Graphics::Bitmap>& picture);
  void Report(const RenderFailed& failed, std::shared_ptr<Brush> brush, std::exception_ptr error);
  std::shared_ptr<Platform::Graphics::Image> Output(std::shared_ptr<Platform::Graphics::Image> layerBitmap,
                                                    std::shared_ptr<Platform::Graphics::Image> below,
                                                    const DrawingContext& context, bool keepGraph);
  void SubscribeTo(XUImage& texture);
  // Replaces the texture's pixels by what `draw` paints over a transparent clear.
  void Redraw(const std::shared_ptr<DrawingContext>& context,
              const std::function<void(Platform::Graphics::DeviceContext&)>& draw);

  std::vector<std::shared_ptr<Brush>> brushes_;
  std::shared_ptr<XUImage> texture_;
  BlendModes blendMode_ = BlendModes::Normal;
  Platform::Graphics::Color fillColor_;
  bool hasFillColor_ = false;
  mutable Platform::Graphics::Color shadowColor_ = Platform::Graphics::Color::FromArgb(0xFF000000u);
  Platform::Graphics::Color strokeColor_;
  bool isDrawNeeded_ = false;
  bool subscribed_ = false;
  bool sourceOver_ = false;
  std::shared_ptr<DrawingContext> working_;
  // What the working bitmap was last refreshed from, and its version right after: the brushes
  // have drawn only where it changed since, so only there does it need the texture again.
  std::weak_ptr<Platform::Graphics::Bitmap> refreshedFrom_;
  std::uint64_t refreshedVersion_ = 0;
  std::uint64_t workingVersion_ = 0;
  // What the effect graph reads of a layer with brushes: the working bitmap as it was after the
  // last pass, brought up to date only where a pass left different pixels, so that a stroke
  // redrawn whole every frame changes the graph's input only where it grew. `publishedFrom_` is
  // the working bitmap's version when the two were last the same.
  std::shared_ptr<Platform::Graphics::Bitmap> published_;
  std::weak_ptr<Platform::Graphics::Bitmap> publishedSource_;
  std::uint64_t publishedFrom_ = 0;
  // The texture, and its version, when a pass baked every brush into it and left the published
  // copy holding the same pixels: the graph goes on reading the copy, which changes nothing.
  std::weak_ptr<Platform::Graphics::Bitmap> publishedIs_;
  std::uint64_t publishedIsVersion_ = 0;
  std::shared_ptr<AdjustInfo> adjustments_ = std::make_shared<AdjustInfo>();
  float hueValue_ = 0, colorizeValue_ = 0, saturationValue_ = 0, blurValue_ = 0;
  float shadowBlur_ = 0, shadowTranslationX_ = 0, shadowTranslationY_ = 0;
  bool hasShadow_ = false;
  float photoStrokeThickness_ = 0;
  bool photoStrok_ = false;
  bool isLoaded_ = false;
  // The texture's request raised: it is not asked again until a texture is set.
  bool loadFailed_ = false;
  Platform::Runtime::Event<> textureLoaded_;
  std::unique_ptr<LayerEffectGraph> graph_ = std::make_unique<LayerEffectGraph>();
  std::shared_ptr<Layer*> anchor_ = std::make_shared<Layer*>(this);
};

}  // namespace Inkora
