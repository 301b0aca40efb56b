/*
 * Checks two enums through their reflected member lists and their text conversions. A template
 * helper walks the members of an enum, confirms that their numbers count up from zero, and joins
 * the names into one line that a test compares with a literal. A second test covers parsing and
 * naming, including input that must give no value.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "editor/workspace/SettingNameEnum.h"
#include "editor/workspace/SettingTypeEnum.h"
#include "platform/runtime/Type.h"

using namespace LumivaPro::Editor;

namespace {

// The reflected members as one line of names, each checked to sit at its own number.
template <class E>
std::string ReflectedNames() {
  // The counter is advanced inside the check, so the line below already sees the next number.
  // After the first member it is 1 and no space is written; after the second it is 2 and the
  // separator appears.
  std::ostringstream line;
  std::int64_t number = 0;
  for (const auto& member : Platform::Runtime::Type::Of<E>().EnumMembers()) {
    // A failed check does not stop the walk, and the counter does not resynchronise: one skipped
    // number is reported for that member and for those after it.
    EXPECT_EQ(member->Number(), number++) << member->Name();
    line << (number > 1 ? " " : "") << member->Name();
  }
  return line.str();
}

}  // namespace

TEST(SettingEnumsTest, ReflectTheirMembersInOrder) {
  EXPECT_EQ(ReflectedNames<SettingTypeEnum>(),
            "None Range Content Selector Toggle ContentWidthValue Pattern ColorPicker Simple SettingBase Hidden "
            "Text PairSetting Size Coordinate Erase");
  // The compiler joins these pieces into one literal, so a piece that is followed by another ends
  // with a space. Inserting, moving or respelling a member changes this line, and a move also
  // changes the numbers.
  EXPECT_EQ(ReflectedNames<SettingNameEnum>(),
      "None Coeficent VerticalArrow HorizontalArrow LutOpacity LutVignette LutSharpen LutBlendingMode "
      "DrawSelection EraseSelection CropMode BrushMode MirrorVert MirrorHoriz RotateRight RotateLeft "
      "BlendingMode Hue ShadowColor Fade AddImage Center HFit VFit BrushSizeSettings BW Size Opacity "
      "Zoom InverseSwitch Saturation Brightness Blur Rotate Color FillColor StrokeColor InnerColor "
      "OuterColor Background FontSize Hardness Mute MaskChooser Erase Adjustment Brush Vignette "
      "Sharpen Contrast Highlights Shadows Sizeview Temp Tint Modification Transform Count "
      "SplitToWords SplitToLetters TextAligmentRight TextAligmentCenter TextAligmentLeft Colorize "
      "DropShadow ShadowPosition DownArrowBtn UpArrowBtn LeftArrowBtn RightArrowBtn ShadowBlur Stroke "
      "Thickness TextAlignment Text Focus Draw PointSize ChooseImage OpacityBrush RadialGradient "
      "Depth_LinearGradient Depth_RadialGradient Angle LinearGradient HardnessBrush MaskChooserBrush "
      "PointSizeBrush Linear Radial Outside Inside Normal Add Rotation Shift Auto ConvertToSticker "
      "BorderOpacity BorderRadius Inner Outer Free Shuffle Mirror Border Radius EditorAddImageIcon "
      "InnerB2 OuterB1 Flip ShowOriginalImage Spacing AutoOrient Mask ApplyMode End AlphaRotate "
      "Expand Object Position Horizontal Vertical Density FillOpacity StrokeOpacity Round CircleDraw "
      "Redo Undo Reset Delete Invert All Selection Lasso SizeJitter AngleJitter HueJitter Scatter "
      "Squish Triangle SaturationDelta BlurDelta EffectTexture TuningOpacity SizeAdjust OpacityAdjust "
      "HardnessAdjust SaturationAdjust HueAdjust TintAdjust TempAdjust ColorizeAdjust Pos Stretch X Y "
      "Font StartAngle EndAngle Depth Length Line Dissolve Fonts MirrorVertical MirrorHorizontal");
}

TEST(SettingEnumsTest, ParseExactNamesOnlyAndNameTheirNumbers) {
  EXPECT_EQ(ParseSettingNameEnum("Opacity"), SettingNameEnum::Opacity);
  EXPECT_EQ(static_cast<int>(SettingNameEnum::Opacity), 27);
  EXPECT_EQ(static_cast<int>(SettingNameEnum::MirrorHorizontal), 167);
  EXPECT_EQ(ParseSettingNameEnum("Depth_LinearGradient"), SettingNameEnum::Depth_LinearGradient);
  // Parsing is case-sensitive, and text that matches no member gives no value instead of falling
  // back to None.
  EXPECT_FALSE(ParseSettingNameEnum("opacity").has_value());
  EXPECT_FALSE(ParseSettingNameEnum("").has_value());
  // 168 is one past MirrorHorizontal, the last member at 167; a number without a member is named
  // by empty text, not by an exception.
  EXPECT_EQ(ToString(static_cast<SettingNameEnum>(168)), "");
  EXPECT_EQ(ParseSettingTypeEnum("Erase"), SettingTypeEnum::Erase);
  EXPECT_FALSE(ParseSettingTypeEnum("erase").has_value());
  EXPECT_EQ(ToString(SettingTypeEnum::PairSetting), "PairSetting");
}
