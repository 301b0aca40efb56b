/*
 * Turns one layer's bitmap into its share of the picture by setting inputs and properties on a
 * chain of image effects that the constructor creates once. Build drives it: it refreshes the
 * placement transform, feeds the bitmap through FillInput into the head of the chain, lets Adjust
 * set the middle, lets Contribution pick the tail to read, and has Blend join that tail to the
 * picture below. The transform check compares only a version number, not which layer it came from,
 * so one graph has to serve one layer.
 */
#include "engine/core/LayerEffectGraph.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/Brush.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// Connects input 0 only, so the two-input composites are wired with SetInput directly.
template <class E>
std::shared_ptr<E> Then(std::shared_ptr<E> effect, std::shared_ptr<Image> input) {
  effect->SetInput(0, std::move(input));
  return effect;
}

// Scales byte channels to 0…1, so 51 becomes 0.2. The alpha stored in c is ignored: FillInput
// passes it in separately, while Contribution passes the layer's alpha instead.
ColorF ColorOf(Platform::Graphics::Color c, float alpha) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, alpha}; }

// A single infinite or NaN element rejects the matrix; dividing by a zero source size produces
// such elements.
bool IsFinite(const Matrix4x4& m) {
  for (const auto& row : m.m) {
    for (float v : row) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

}  // namespace

// Wires only what stays the same for the graph's lifetime. The inputs of fill, placement,
// composite and blend depend on the arguments of each Build and are set there. Shadow and outline
// both branch off opacity, so they are made from the adjusted layer.
LayerEffectGraph::LayerEffectGraph() {
  auto& n = nodes_;
  n.fill = CompositeEffect::Create();
  // The layer is input 0 and the colour input 1, so source-atop puts the colour only where the
  // layer has coverage and leaves its transparent parts transparent.
  n.fill->Mode(CompositeMode::SourceAtop);
  n.placement = Transform3DEffect::Create();
  n.hue = HueRotationEffect::Create();
  n.grey = ColorMatrixEffect::Create();
  n.tint = TintEffect::Create();
  n.saturation = SaturationEffect::Create();
  n.tones = HighlightsAndShadowsEffect::Create();
  n.blur = GaussianBlurEffect::Create();
  n.blur->BorderMode(BorderMode::Hard);
  n.brightness = BrightnessEffect::Create();
  n.contrast = ColorMatrixEffect::Create();
  n.temperature = TemperatureAndTintEffect::Create();
  n.sharpen = SharpenEffect::Create();
  n.vignette = VignetteEffect::Create();
  n.vignette->Color({0, 0, 0, 1});
  n.opacity = ColorMatrixEffect::Create();
  n.shadow = ShadowEffect::Create();
  n.shadowMove = AffineTransform2DEffect::Create();
  n.shadowGroup = CompositeEffect::Create();
  n.outline = ShadowEffect::Create();
  n.outlineScale = AffineTransform2DEffect::Create();
  n.outlineGroup = CompositeEffect::Create();
  n.shadowAndOutline = CompositeEffect::Create();
  n.composite = CompositeEffect::Create();
  n.blend = BlendEffect::Create();

  // The fixed wiring: the chain from the placement to the opacity.
  n.hue->SetInput(0, n.placement);
  Then(n.grey, n.hue);
  Then(n.tint, n.grey);
  Then(n.saturation, n.tint);
  Then(n.tones, n.saturation);
  Then(n.blur, n.tones);
  Then(n.brightness, n.blur);
  Then(n.contrast, n.brightness);
  Then(n.temperature, n.contrast);
  Then(n.sharpen, n.temperature);
  Then(n.vignette, n.sharpen);
  Then(n.opacity, n.vignette);
  Then(n.shadow, n.opacity);
  Then(n.shadowMove, n.shadow);
  // The shadow goes to input 0 and the layer to input 1, the same lower-then-upper order that
  // Blend uses. The outline group repeats it.
  n.shadowGroup->SetInput(0, n.shadowMove);
  n.shadowGroup->SetInput(1, n.opacity);
  Then(n.outline, n.opacity);
  Then(n.outlineScale, n.outline);
  n.outlineGroup->SetInput(0, n.outlineScale);
  n.outlineGroup->SetInput(1, n.opacity);
  n.shadowAndOutline->SetInput(0, n.shadowGroup);
  n.shadowAndOutline->SetInput(1, n.outlineGroup);
  // Without blur this is a sharp one-colour silhouette of the layer, which Contribution enlarges
  // so that it shows around the edge.
  n.outline->BlurStandardDeviation(0);

  // A layer's steps in between keep their output only once asked a second time (a change below
  // the step's consumer), so a document's first frame runs them in buffers reused from layer to
  // layer; the layer's composed output is always kept.
  for (Effect* effect : std::initializer_list<Effect*>{
           n.fill.get(), n.placement.get(), n.hue.get(), n.grey.get(), n.tint.get(), n.saturation.get(),
           n.tones.get(), n.blur.get(), n.brightness.get(), n.contrast.get(), n.temperature.get(), n.sharpen.get(),
           n.vignette.get(), n.opacity.get(), n.shadow.get(), n.shadowMove.get(), n.shadowGroup.get(),
           n.outline.get(), n.outlineScale.get(), n.outlineGroup.get(), n.shadowAndOutline.get()}) {
    effect->CachesFirstOutput(false);
  }
}

std::shared_ptr<Image> LayerEffectGraph::FillInput(const Layer& layer, const DrawingContext& context,
                                                   std::shared_ptr<Image> layerBitmap) {
  if (!layer.HasFillColor()) return layerBitmap;
  const SizeU size = Bitmap::WholePixels({layer.TexturePixelWidth(), layer.TexturePixelHeight()});
  const Platform::Graphics::Color colour = layer.FillColor();
  // The colour bitmap is repainted only when its size, DPI or colour differs. The null test has to
  // stay first because the tests after it dereference the pointer.
  if (!fillBitmap_ || fillBitmap_->PixelSize() != size || fillBitmap_->DpiX() != context.Dpi() || !(fillColor_ == colour)) {
    fillBitmap_ = context.CreateBitmapOfSize(static_cast<float>(size.width), static_cast<float>(size.height));
    auto painter = context.CreateDeviceContext(fillBitmap_);
    painter->BeginDraw();
    painter->Clear(ColorOf(colour, colour.A / 255.0f));
    painter->EndDraw();
    fillColor_ = colour;
  }
  nodes_.fill->SetInput(0, std::move(layerBitmap));
  nodes_.fill->SetInput(1, fillBitmap_);
  return nodes_.fill;
}

// Maps the stored adjustment values to each effect's own scale. GetAdjustInfo must not return null
// here, since the result is dereferenced at once.
void LayerEffectGraph::Adjust(const Layer& layer) {
  const AdjustInfo& a = *layer.GetAdjustInfo();
  // The layer's version is checked besides the adjustments' own because the blur uses the layer's
  // width and the opacity its alpha. The address is only compared, never dereferenced.
  if (adjustedFrom_ == &a && adjustVersion_ == a.Version() && placementVersion_ == layer.Version()) return;
  auto& n = nodes_;
  n.hue->Angle(a.HueValue());
  // A switch rather than a strength: any nonzero value gives full greyscale.
  n.grey->Matrix(a.GrayValue() != 0 ? ColorMatrix::Grayscale() : ColorMatrix::Identity());
  n.tint->Color(Brush::HueToRgb(static_cast<double>(a.ColorizeValue()) - 1));
  // The stored value is an offset from the neutral 1: 0 leaves the colours alone and -1 gives
  // saturation 0.
  n.saturation->Saturation(a.SaturationValue() + 1);
  n.tones->Highlights(a.HighlightValue());
  n.tones->Shadows(a.ShadowValue());
  // The deviation grows in proportion to the layer's width. The last factor is 1/2048, so a value
  // of 10 gives 10 × 1024 × 20 / 100 / 2048 = 1 at width 1024, and 2 at width 2048.
  n.blur->StandardDeviation(a.BlurValue() * layer.Width() * 20 / 100 * 0.00048828125f);
  const float b = a.BrightnessValue();
  // Both points every time: a kept effect must look like a new one whose other point is default.
  if (b >= 0) {
    n.brightness->BlackPoint({0, 0});
    n.brightness->WhitePoint({0, 0.5f * b});
  } else {
    n.brightness->WhitePoint({1, 1});
    n.brightness->BlackPoint({-0.5f * b, 0});
  }
  // The offset h keeps middle grey fixed, as 0.5 × g + 0.5 × (1 - g) = 0.5. A contrast of 1 gives
  // g = 1.5 and h = -0.25, so 0.8 moves to 0.95 while 0.5 stays.
  const float g = 0.5f * a.ContrastValue() + 1, h = 0.5f * (1 - g);
  ColorMatrix contrast = ColorMatrix::Scale(g, g, g, 1);
  contrast.m[4] = {h, h, h, 0};
  n.contrast->Matrix(contrast);
  n.temperature->Temperature(a.TemperatureValue());
  n.temperature->Tint(a.TintValue());
  n.sharpen->Sharpness(a.SharpenValue() / 10);
  n.vignette->TransitionSize(a.VignetteValue() / 100);
  n.opacity->Matrix(ColorMatrix::Scale(1, 1, 1, layer.Alpha()));
  adjustedFrom_ = &a;
  adjustVersion_ = a.Version();
  placementVersion_ = layer.Version();
}

// Sets the shadow and outline only when they are switched on, then returns the matching tail. A
// switched-off effect keeps its old settings, but the returned node does not read from it.
std::shared_ptr<Image> LayerEffectGraph::Contribution(const Layer& layer) {
  auto& n = nodes_;
  const float alpha = layer.Alpha();
  const bool shadow = layer.HasShadow(), outline = layer.PhotoStrok();
  if (shadow) {
    n.shadow->BlurStandardDeviation(layer.ShadowBlur());
    // The stored colour, not the getter's: its alpha plays no part.
    Platform::Graphics::Color c = layer.ShadowColor();
    n.shadow->Color(ColorOf(c, alpha));
    n.shadowMove->TransformMatrix(Matrix3x2::Translation(layer.ShadowTranslationX(), layer.ShadowTranslationY()));
  }
  if (outline) {
    n.outline->Color(ColorOf(layer.ColorOfStrokePhoto(), alpha));
    // Thickness 0 gives scale 1, an outline the same size as the layer; thickness 1 gives 1.2.
    const float s = layer.PhotoStrokeThickness() / 5 + 1;
    const float tx = layer.TranslationX(), ty = layer.TranslationY();
    Matrix3x2 scale;
    scale.m11 = s;
    scale.m22 = s;
    // Scales about the layer's translation instead of the origin: x becomes tx + s × (x - tx).
    // With s = 1.2 and tx = 100 the offset is -20, so 100 stays at 100 and 110 goes to 112.
    scale.m31 = tx - s * tx;
    scale.m32 = ty - s * ty;
    n.outlineScale->TransformMatrix(scale);
  }
  if (shadow && outline) return n.shadowAndOutline;
  if (outline) return n.outlineGroup;
  if (shadow) return n.shadowGroup;
  return n.opacity;
}

std::shared_ptr<Image> LayerEffectGraph::Blend(const Layer& layer, std::shared_ptr<Image> l, std::shared_ptr<Image> below) {
  if (!below) return l;
  // The mode is handled as a number because values in range are cast straight to BlendMode below,
  // so both enumerations must agree on them.
  const auto m = static_cast<std::int32_t>(layer.BlendMode());
  auto& n = nodes_;
  if (m == static_cast<std::int32_t>(BlendModes::Normal) || m == static_cast<std::int32_t>(BlendModes::CutImage)) {
    // Destination-in draws nothing of the cutting layer itself: it keeps the picture below only
    // where that layer has coverage.
    n.composite->Mode(m == static_cast<std::int32_t>(BlendModes::Normal) ? CompositeMode::SourceOver
                                                                         : CompositeMode::DestinationIn);
    n.composite->SetInput(0, std::move(below));
    n.composite->SetInput(1, std::move(l));
    return n.composite;
  }
  // A value the blend effect does not know (NonSeted among them) leaves its default, multiply.
  n.blend->Mode(m >= 0 && m < BlendModeCount ? static_cast<BlendMode>(m) : BlendMode::Multiply);
  n.blend->SetInput(0, std::move(below));
  n.blend->SetInput(1, std::move(l));
  return n.blend;
}

// The result is one of the graph's own nodes, not a copy, so the next Build on this graph changes
// what an earlier result shows.
std::shared_ptr<Image> LayerEffectGraph::Build(const Layer& layer, const DrawingContext& context,
                                               std::shared_ptr<Image> layerBitmap, std::shared_ptr<Image> below) {
  auto& n = nodes_;
  // The transform only changes with the placement's version: skip rebuilding it every frame.
  if (transformVersion_ != layer.Version()) {
    const Matrix4x4 transform = layer.ComputeTransform();
    // A matrix that is not finite never reaches the effect, which keeps its previous one. The
    // outcome is remembered because later calls with the same version skip this block.
    placed_ = IsFinite(transform);
    if (placed_) n.placement->TransformMatrix(transform);
    transformVersion_ = layer.Version();
  }
  if (placed_) {
    // Done on every call, outside the version check, because each call brings its own bitmap.
    n.placement->SetInput(0, FillInput(layer, context, std::move(layerBitmap)));
  } else {
    // Without a source size the placement is not finite and the layer shows nothing.
    n.placement->SetInput(0, nullptr);
  }
  Adjust(layer);
  return Blend(layer, Contribution(layer), std::move(below));
}

}  // namespace Inkora
