/*
 * Checks a keyed bag of settings that stores values of mixed types and converts them when they are
 * read. The conversion test runs a table: a case pairs one stored value with what the text, number
 * and flag reads should give, either a result or a kind of exception, and Check settles both
 * outcomes. The other tests pin the failures for missing and null keys, the order of a walk, the
 * failure of a walk during which something is stored, and the texts of the key constants.
 */
#include "editor/document/ResourceSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "network/records/TemplateParts.h"
#include "platform/globalization/ApplicationLanguages.h"

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Globalization::ApplicationLanguages;
using Platform::Runtime::Value;

namespace {

// An object value: no typed read can make a text, number or flag of it.
class BoxedPosition : public Platform::Runtime::Object {
 public:
  LumivaPro::Network::Position Position;
};

// Holds a test for the caught exception, so that an expected failure can sit in a table beside
// ordinary values.
struct Fails {
  std::function<bool(const std::exception&)> kind;
};
template <class E>
Fails FailsWith() {
  // A cast of the pointer gives null on a mismatch instead of throwing, and it also accepts types
  // derived from E.
  return Fails{[](const std::exception& error) { return dynamic_cast<const E*>(&error) != nullptr; }};
}

// Either the value a read has to return or the failure it has to end in.
template <class T>
using Expected = std::variant<T, Fails>;

struct ReadCase {
  std::string name;
  Value stored;
  Expected<std::string> text;
  Expected<float> number;
  Expected<bool> flag;
};

// The expectation picks the branch. With a value expected the read runs unguarded, so an exception
// leaves Check and fails the test; with a failure expected, a normal return is the error.
template <class T, class Read>
void Check(const ReadCase& c, const Expected<T>& expected, Read read, const char* what) {
  if (auto value = std::get_if<T>(&expected)) {
    EXPECT_EQ(read(), *value) << c.name << ": " << what;
    return;
  }
  try {
    read();
    ADD_FAILURE() << c.name << ": " << what << " did not fail";
  } catch (const std::exception& error) {
    EXPECT_TRUE(std::get<Fails>(expected).kind(error)) << c.name << ": " << what << " failed with " << error.what();
  }
}

class ResourceSettingsTest : public ::testing::Test {
 protected:
  // The override is static state. Without this call the German set below would carry over into the
  // tests that run afterwards.
  void TearDown() override { ApplicationLanguages::PrimaryLanguageOverride(""); }
};

}  // namespace

TEST_F(ResourceSettingsTest, TypedReadsConvertInTheInvariantCultureWhateverTheUserCulture) {
  using Platform::Runtime::FormatException;
  using Platform::Runtime::InvalidCastException;
  // German uses a decimal comma, so a read that followed the user's culture would accept "0,5" and
  // write 0.5 with a comma.
  ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  // Flag texts are matched whatever their letter case and surrounding blanks, but "yes" and "0.5"
  // fail; a stored number is true unless it is 0. A text read returns stored text untouched, so
  // "TRUE " keeps its blank. A stored null gives an empty text, 0 and false without failing, and
  // an object that cannot be converted fails with InvalidCastException instead of FormatException.
  const std::vector<ReadCase> cases = {
      {"float 0.5", 0.5F, std::string("0.5"), 0.5F, true},
      {"text 0.5", std::string("0.5"), std::string("0.5"), 0.5F, FailsWith<FormatException>()},
      {"text 0,5", std::string("0,5"), std::string("0,5"), FailsWith<FormatException>(), FailsWith<FormatException>()},
      {"integer 100", 100, std::string("100"), 100.0F, true},
      {"integer 0", 0, std::string("0"), 0.0F, false},
      {"double 1.25", 1.25, std::string("1.25"), 1.25F, true},
      {"text TRUE with a blank", std::string("TRUE "), std::string("TRUE "), FailsWith<FormatException>(), true},
      {"text false", std::string(" false"), std::string(" false"), FailsWith<FormatException>(), false},
      {"text yes", std::string("yes"), std::string("yes"), FailsWith<FormatException>(), FailsWith<FormatException>()},
      {"boolean true", true, std::string("True"), 1.0F, true},
      {"boolean false", false, std::string("False"), 0.0F, false},
      {"null", Value(), std::string(), 0.0F, false},
      {"a position", std::make_shared<BoxedPosition>(), FailsWith<InvalidCastException>(),
       FailsWith<InvalidCastException>(), FailsWith<InvalidCastException>()},
  };
  for (const auto& c : cases) {
    // A fresh bag for each case keeps one case from reading what another stored under the same
    // key.
    ResourceSettings settings;
    settings.Item("Key", c.stored);
    Check(c, c.text, [&] { return settings.GetStringValue("Key"); }, "GetStringValue");
    Check(c, c.number, [&] { return settings.GetFloatValue("Key"); }, "GetFloatValue");
    Check(c, c.flag, [&] { return settings.GetBoolValue("Key"); }, "GetBoolValue");
  }
}

TEST_F(ResourceSettingsTest, AMissingKeyFailsEveryReadNamingItAndANullKeyFailsEveryCall) {
  ResourceSettings settings;
  settings.Item("Opacity", 40.0F);
  // Item with one argument reads, with two it stores. Wrapping the reads lets one loop demand the
  // same failure from each of them.
  const std::vector<std::function<void()>> reads = {
      [&] { settings.Item("Missing"); },
      [&] { settings.GetStringValue("Missing"); },
      [&] { settings.GetFloatValue("Missing"); },
      [&] { settings.GetBoolValue("Missing"); },
  };
  for (const auto& read : reads) {
    try {
      read();
      ADD_FAILURE() << "a missing key was read";
    } catch (const Platform::Runtime::KeyNotFoundException& error) {
      // The quotes belong to the searched text, so the message has to carry the key in single
      // quotes.
      EXPECT_NE(std::string(error.what()).find("'Missing'"), std::string::npos) << error.what();
    }
  }
  // A null key is a different failure from a missing one, and it also stops stores and
  // ContainsKey.
  EXPECT_THROW(settings.Item(std::nullopt), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(settings.Item(std::nullopt, 1.0F), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(settings.ContainsKey(std::nullopt), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(settings.GetFloatValue(std::nullopt), Platform::Runtime::ArgumentNullException);
  // Still the one entry from the top of the test: failed reads add no default, and the refused
  // store leaves nothing behind.
  EXPECT_EQ(settings.Count(), 1U);
}

TEST_F(ResourceSettingsTest, KeysAreExactAndKeepTheirFirstPlaceWhenStoredAgain) {
  ResourceSettings settings;
  settings.Item(ResourceSettings::Opacity, 40.0F);
  settings.Item(ResourceSettings::Stretch, std::string("Uniform 50"));
  // Storing again changes the value but not the place, so Opacity stays ahead of Stretch with 70.
  // The lower-case key is a separate entry and goes to the end.
  settings.Item(ResourceSettings::Opacity, 70.0F);
  settings.Item("opacity", 10.0F);

  std::vector<std::pair<std::string, float>> walked;
  // -1 marks a value that is not a float, so the text under Stretch fits into the same list.
  for (const auto& [key, value] : settings)
    walked.emplace_back(key, value.Is<float>() ? value.As<float>() : -1.0F);
  const std::vector<std::pair<std::string, float>> expected = {{"Opacity", 70.0F}, {"Stretch", -1.0F}, {"opacity", 10.0F}};
  EXPECT_EQ(walked, expected);
  EXPECT_TRUE(settings.ContainsKey("Opacity"));
  EXPECT_FALSE(settings.ContainsKey("OPACITY"));
  EXPECT_EQ(settings.Item("Opacity").As<float>(), 70.0F);
}

TEST_F(ResourceSettingsTest, StoringWhileTheBagIsWalkedFailsTheWalk) {
  ResourceSettings settings;
  // Two entries leave the walk a step to take after the first store. Overwriting a present key
  // breaks the walk just as adding one does, even though the number of entries stays the same.
  settings.Item("A", 1.0F);
  settings.Item("B", 2.0F);
  const std::vector<std::string> stores = {"A", "C"};  // an existing key and a new one
  for (const auto& key : stores) {
    EXPECT_THROW(
        {
          for (const auto& pair : settings) settings.Item(key, pair.second);
        },
        Platform::Runtime::InvalidOperationException)
        << key;
  }
}

TEST_F(ResourceSettingsTest, TheWellKnownKeysAreTheirOwnNames) {
  // KEY builds both halves of a pair from one token: KEY(Blur) becomes {ResourceSettings::Blur,
  // "Blur"}. A constant whose text drifts from its name fails, while a constant renamed together
  // with its text passes once the entry here is renamed too.
  const std::vector<std::pair<std::string, std::string>> keys = {
#define KEY(name) {ResourceSettings::name, #name}
      KEY(Opacity), KEY(Fade), KEY(Hue), KEY(Blur), KEY(ShadowBlur), KEY(Shadow), KEY(ShadowOpacity),
      KEY(ShadowColor), KEY(ShadowOffset), KEY(BW), KEY(Vignette), KEY(Colorize), KEY(Sharpen),
      KEY(Hardness), KEY(Highlights), KEY(Contrast), KEY(Temperature), KEY(Tint), KEY(Thickness),
      KEY(BlendingMode), KEY(Size), KEY(CanvasInitialSize), KEY(BrushSize), KEY(BrushSpacing),
      KEY(BrushAngle), KEY(Width), KEY(ShapeBorderWidth), KEY(Height), KEY(Zoom), KEY(Rotate), KEY(Angle),
      KEY(Saturation), KEY(Brightness), KEY(Background), KEY(Color), KEY(StrokeColor), KEY(RadialGradient),
      KEY(LinearGradient), KEY(DepthRadialGradient), KEY(DepthLinearGradient), KEY(VerticalArrow),
      KEY(HorizontalArrow), KEY(MirrorVertical), KEY(Horizontal), KEY(Vertical), KEY(MirrorHorizontal),
      KEY(RotateRight), KEY(RotateLeft), KEY(LeftArrowButton), KEY(RightArrowButton), KEY(TextAlignment),
      KEY(FontSize), KEY(Font), KEY(LetterSpacing), KEY(LineSpacing), KEY(Coefficient), KEY(Stretch),
      KEY(Position), KEY(PositionAndSize), KEY(Scale), KEY(TemplateScale), KEY(TemplateCollagePath),
      KEY(TemplateWidth), KEY(TemplateHeight), KEY(TemplateCollageRadius), KEY(TemplateBackgroundRatio),
      KEY(IsTemplate), KEY(IsNeedToScale), KEY(CollageBorderThickness), KEY(FirstGradientStop),
      KEY(SecondGradientStop), KEY(Dissolve), KEY(Line), KEY(IsColor), KEY(BackgroundColorBrush),
      KEY(LineColorBrush), KEY(FillOpacity), KEY(Density), KEY(StrokeOpacity), KEY(Center), KEY(Translation),
#undef KEY
  };
  // Guards the list against lost entries. It does not notice a new constant, which has to be added
  // by hand and the number raised with it.
  ASSERT_EQ(keys.size(), 81U);
  for (const auto& [value, name] : keys) EXPECT_EQ(value, name);
}
