/*
 * Gives the tool settings' keys as compile-time string views, followed by an array that lists them
 * again for code that walks over them all. Each view points at a string literal, so it stays valid
 * for the whole run and can be copied freely. The array's initializer names the constants, so each
 * must be declared above it. A key therefore lives in two places, its constant and its array
 * entry; the compiler accepts the first without the second, and a loop over the array would then
 * miss the key.
 */
#pragma once

#include <array>
#include <string_view>

namespace LumivaPro::Editor {

// The keys of the tool settings: the names of setting items and the keys of a resource's bag of
// initial values. Each text is its own name, but the eraser's, which names its control.
class SettingConstants {
 public:
  // The class serves only as a scope: a key is read as SettingConstants::Opacity, with no object.
  SettingConstants() = delete;

  // The text, not the C++ name, is what meets a setting's name or a bag's key. Renaming a constant
  // touches only the code that uses it, while altering its text breaks the match with whatever
  // still holds the old one.
  static constexpr std::string_view Opacity = "Opacity";
  // Prefixed keys keep similar settings apart. SettingsModel refuses two leaves with the same
  // name, so "Opacity" and "LutOpacity" can sit in one model, where two leaves named "Opacity"
  // would make its constructor throw.
  static constexpr std::string_view LutOpacity = "LutOpacity";
  static constexpr std::string_view MagicOpacity = "MagicOpacity";
  static constexpr std::string_view PolygonOpacity = "PolygonOpacity";
  // Not every key has a Lut form: Fade, Blur and Hardness have none, so a Lut key cannot be made
  // by putting the prefix before just any text.
  static constexpr std::string_view Fade = "Fade";
  static constexpr std::string_view Hue = "Hue";
  static constexpr std::string_view LutHue = "LutHue";
  static constexpr std::string_view Blur = "Blur";
  // A key of its own beside "Blur" and "Shadow"; nothing here falls back from it to either of
  // them.
  static constexpr std::string_view ShadowBlur = "ShadowBlur";
  static constexpr std::string_view Shadow = "Shadow";
  static constexpr std::string_view LutShadow = "LutShadow";
  static constexpr std::string_view BW = "BW";
  static constexpr std::string_view Vignette = "Vignette";
  static constexpr std::string_view LutVignette = "LutVignette";
  static constexpr std::string_view Colorize = "Colorize";
  static constexpr std::string_view LutColorize = "LutColorize";
  static constexpr std::string_view Sharpen = "Sharpen";
  static constexpr std::string_view LutSharpen = "LutSharpen";
  static constexpr std::string_view Hardness = "Hardness";
  static constexpr std::string_view Highlights = "Highlights";
  static constexpr std::string_view LutHighlights = "LutHighlights";
  static constexpr std::string_view Contrast = "Contrast";
  static constexpr std::string_view LutContrast = "LutContrast";
  static constexpr std::string_view Temperature = "Temperature";
  static constexpr std::string_view LutTemperature = "LutTemperature";
  static constexpr std::string_view Tint = "Tint";
  static constexpr std::string_view LutTint = "LutTint";
  static constexpr std::string_view Thickness = "Thickness";
  static constexpr std::string_view PolygonThickness = "PolygonThickness";
  static constexpr std::string_view BlendingMode = "BlendingMode";
  static constexpr std::string_view LutBlendingMode = "LutBlendingMode";
  // The prefixes differ from group to group: the blending mode has Lut, Magic and Sketch forms,
  // while the opacity has Lut, Magic and Polygon ones.
  static constexpr std::string_view MagicBlendingMode = "MagicBlendingMode";
  static constexpr std::string_view SketchBlendingMode = "SketchBlendingMode";
  static constexpr std::string_view Size = "Size";
  static constexpr std::string_view Zoom = "Zoom";
  static constexpr std::string_view Rotate = "Rotate";
  static constexpr std::string_view Angle = "Angle";
  static constexpr std::string_view Saturation = "Saturation";
  static constexpr std::string_view LutSaturation = "LutSaturation";
  static constexpr std::string_view Brightness = "Brightness";
  static constexpr std::string_view LutBrightness = "LutBrightness";
  static constexpr std::string_view Background = "Background";
  static constexpr std::string_view Color = "Color";
  static constexpr std::string_view TextStrokeColor = "TextStrokeColor";
  static constexpr std::string_view TextColor = "TextColor";
  static constexpr std::string_view PolygonColor = "PolygonColor";
  static constexpr std::string_view StrokeColor = "StrokeColor";
  static constexpr std::string_view PolygonStrokeColor = "PolygonStrokeColor";
  static constexpr std::string_view RadialGradient = "RadialGradient";
  static constexpr std::string_view LinearGradient = "LinearGradient";
  static constexpr std::string_view DepthRadialGradient = "DepthRadialGradient";
  static constexpr std::string_view DepthLinearGradient = "DepthLinearGradient";
  static constexpr std::string_view VerticalArrow = "VerticalArrow";
  static constexpr std::string_view HorizontalArrow = "HorizontalArrow";
  static constexpr std::string_view MirrorVertical = "MirrorVertical";
  // Horizontal and Vertical stand between the two Mirror keys, and All repeats this order. Move a
  // key in both places or in neither, or All no longer follows the declarations.
  static constexpr std::string_view Horizontal = "Horizontal";
  static constexpr std::string_view Vertical = "Vertical";
  static constexpr std::string_view MirrorHorizontal = "MirrorHorizontal";
  static constexpr std::string_view RotateRight = "RotateRight";
  static constexpr std::string_view RotateLeft = "RotateLeft";
  static constexpr std::string_view LeftArrowButton = "LeftArrowButton";
  static constexpr std::string_view RightArrowButton = "RightArrowButton";
  static constexpr std::string_view TextAlignment = "TextAlignment";
  // Compare keys as whole texts: a search for "Size" inside a text would also hit "FontSize" and
  // "SizeJitter".
  static constexpr std::string_view FontSize = "FontSize";
  static constexpr std::string_view Font = "Font";
  static constexpr std::string_view EffectTexture = "EffectTexture";
  static constexpr std::string_view Density = "Density";
  static constexpr std::string_view FillOpacity = "FillOpacity";
  static constexpr std::string_view StrokeOpacity = "StrokeOpacity";
  static constexpr std::string_view Spacing = "Spacing";
  static constexpr std::string_view AngleJitter = "AngleJitter";
  static constexpr std::string_view Squish = "Squish";
  static constexpr std::string_view SizeJitter = "SizeJitter";
  static constexpr std::string_view HueJitter = "HueJitter";
  static constexpr std::string_view Scatter = "Scatter";
  static constexpr std::string_view AutoOrient = "AutoOrient";
  static constexpr std::string_view Line = "Line";
  static constexpr std::string_view Dissolve = "Dissolve";
  // The Runout arrows have texts of their own, so they do not clash with LeftArrowButton and
  // RightArrowButton when both sets are in one model.
  static constexpr std::string_view RunoutUpArrowButton = "RunoutUpArrowButton";
  static constexpr std::string_view RunoutRightArrowButton = "RunoutRightArrowButton";
  static constexpr std::string_view RunoutLeftArrowButton = "RunoutLeftArrowButton";
  static constexpr std::string_view RunoutDownArrowButton = "RunoutDownArrowButton";
  static constexpr std::string_view RunoutPosition = "RunoutPosition";
  static constexpr std::string_view RunoutRotate = "RunoutRotate";
  static constexpr std::string_view RunoutRadius = "RunoutRadius";
  static constexpr std::string_view RunoutStartAngle = "RunoutStartAngle";
  static constexpr std::string_view RunoutEndAngle = "RunoutEndAngle";
  static constexpr std::string_view RunoutDepth = "RunoutDepth";
  static constexpr std::string_view RunoutLength = "RunoutLength";
  static constexpr std::string_view ExposureImageChooser = "ExposureImageChooser";
  // Pass the constant rather than a typed "Erase", which would not match this text. It is also the
  // last entry of All, which runs from Opacity at index 0 to this key at index 90, 91 in total.
  static constexpr std::string_view Erase = "EraseSettingControl";

  // Every key, in declaration order.
  static constexpr std::array All = {
      Opacity,
      LutOpacity,
      MagicOpacity,
      PolygonOpacity,
      Fade,
      Hue,
      LutHue,
      Blur,
      ShadowBlur,
      Shadow,
      LutShadow,
      BW,
      Vignette,
      LutVignette,
      Colorize,
      LutColorize,
      Sharpen,
      LutSharpen,
      Hardness,
      Highlights,
      LutHighlights,
      Contrast,
      LutContrast,
      Temperature,
      LutTemperature,
      Tint,
      LutTint,
      Thickness,
      PolygonThickness,
      BlendingMode,
      LutBlendingMode,
      MagicBlendingMode,
      SketchBlendingMode,
      Size,
      Zoom,
      Rotate,
      Angle,
      Saturation,
      LutSaturation,
      Brightness,
      LutBrightness,
      Background,
      Color,
      TextStrokeColor,
      TextColor,
      PolygonColor,
      StrokeColor,
      PolygonStrokeColor,
      RadialGradient,
      LinearGradient,
      DepthRadialGradient,
      DepthLinearGradient,
      VerticalArrow,
      HorizontalArrow,
      MirrorVertical,
      Horizontal,
      Vertical,
      MirrorHorizontal,
      RotateRight,
      RotateLeft,
      LeftArrowButton,
      RightArrowButton,
      TextAlignment,
      FontSize,
      Font,
      EffectTexture,
      Density,
      FillOpacity,
      StrokeOpacity,
      Spacing,
      AngleJitter,
      Squish,
      SizeJitter,
      HueJitter,
      Scatter,
      AutoOrient,
      Line,
      Dissolve,
      RunoutUpArrowButton,
      RunoutRightArrowButton,
      RunoutLeftArrowButton,
      RunoutDownArrowButton,
      RunoutPosition,
      RunoutRotate,
      RunoutRadius,
      RunoutStartAngle,
      RunoutEndAngle,
      RunoutDepth,
      RunoutLength,
      ExposureImageChooser,
      Erase,
  };
};

}  // namespace LumivaPro::Editor
