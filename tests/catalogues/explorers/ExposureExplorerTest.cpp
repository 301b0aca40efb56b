/*
 * Runs the exposure explorer against small catalogues written on the fly and checks how tint
 * texts, titles and start photos turn into models, previews and picks. The fixture points the
 * package folder at a temporary directory, a test writes Fixture.json there, and LoadAsync reads
 * it. A pick then sends its records through the recording handler into groups, where they are
 * compared as text. The catalogue and two start photos have to be in place before the load, which
 * throws without them. The last test swaps the temporary package for the catalogues of the source
 * tree.
 */
#include "catalogues/explorers/ExposureExplorerViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/json/JsonException.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

using Lumiva::Models::ExplorerDataModels::ExposureExplorerModel;
using Lumiva::Models::ExplorerDataModels::ExposureLayer;
using Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel;
using EditorStartedContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
namespace fs = std::filesystem;

namespace {

// Builds one catalogue entry as JSON text. The arguments are pasted in without escaping, so a
// quote or backslash in them would break the document. BW is written as a bare true or false, not
// as a quoted string.
std::string Variant(const std::string& title, const std::string& overlay, const std::string& background,
                    const std::string& blend = "Screen", bool bw = false) {
  return R"({"Id":7,"Title":")" + title + R"(","RgbOverlay":")" + overlay + R"(","RgbBackground":")" + background +
         R"(","BlendMode":")" + blend + R"(","BW":)" + (bw ? "true" : "false") + "}";
}

class ExposureExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  }

  // The catalogue "Fixture" of the test's own package.
  void Catalogue(const std::string& json) {
    Lumiva::Testing::WriteBytes(package.Path() / "Assets" / "jsons" / "Categories" / "Fixture.json",
                                std::vector<std::uint8_t>(json.begin(), json.end()));
  }
  std::shared_ptr<EditorStartedContext> StartPhoto(const std::string& name, bool withFile = true) {
    auto record = std::make_shared<EditorStartedContext>();
    // Without a file the name goes unused and ItemVFile stays unset, which is how a test gets a
    // start record that exists but has no picture.
    if (withFile) {
      record->ItemVFile = TempFile(name, Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(400, 300),
                                                                  Platform::Imaging::ImageFormat::Png));
    }
    return record;
  }
  // Two photos are the smallest start the load accepts, and tests pass 0 or 1 to make it fail.
  // Loading is left to the caller, so StartResource can still be changed before it.
  std::shared_ptr<ExposureExplorerViewModel> Explorer(std::size_t startPhotos = 2) {
    auto explorer = std::make_shared<ExposureExplorerViewModel>("Fixture");
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    for (std::size_t k = 0; k < startPhotos; ++k) {
      explorer->StartResource->ResourceItems.push_back(StartPhoto("start-" + std::to_string(k) + ".png"));
    }
    return explorer;
  }
  std::shared_ptr<ExposureExplorerViewModel> Loaded(const std::string& variants) {
    // The variants come comma separated and without brackets, so they are wrapped into an array
    // here. The file has to be written before LoadAsync reads it.
    Catalogue("[" + variants + "]");
    auto explorer = Explorer();
    Await(explorer->LoadAsync());
    return explorer;
  }
  // The two records of the pick of the first variant, as "key=value" lines in their order.
  std::vector<std::vector<std::string>> Picked(const std::string& variant) {
    auto explorer = Loaded(variant);
    Await(explorer->OnExposureItemSelectedAsync(explorer->ExposureExplorerModels()->Items().at(0)));
    std::vector<std::vector<std::string>> records;
    // Reads the oldest entry of groups, so a test that calls Picked more than once has to clear
    // groups in between, or it would look at its first pick again.
    for (const auto& record : groups.at(0)->ResourceItems) {
      std::vector<std::string> lines;
      EXPECT_EQ(record->ItemVFile, nullptr);
      EXPECT_FALSE(record->Type.has_value());
      EXPECT_TRUE(record->ResourceGroupId == Platform::Security::Guid());
      for (const auto& [key, value] : *record->ResourceInitialSettings) {
        std::string shown;
        // Text and flags are told apart by type, and whatever remains is read as a 32-bit integer.
        // A setting of a further type would need its own branch.
        if (value.Is<std::string>()) shown = value.As<std::string>();
        else if (value.Is<bool>()) shown = value.As<bool>() ? "true" : "false";
        else shown = std::to_string(value.As<std::int32_t>());
        lines.push_back(key + "=" + shown);
      }
      records.push_back(lines);
    }
    return records;
  }

  Lumiva::Testing::TempDirectory package;
};

TEST_F(ExposureExplorerTest, APickHandsTheBackgroundThenTheOverlaySettingsWithTheHuesOfTheirTints) {
  struct Case {
    std::string overlay;
    std::string background;
    int overlayHue;
    int backgroundHue;
  };
  // Pure blue gives hue 240 and pure red 0. For 255,0,1 the hue is 60 * (0 - 1) / 255 = -0.24,
  // which wraps to 359.76, and the expected 359 means that the fraction is cut and not rounded up
  // to 360. Grey, black and white have no hue and give 0. Spaces around a part and a fourth part,
  // as in 255,255,0,9, do no harm.
  const std::vector<Case> cases = {{"255,0,0", "0,0,255", 0, 240},
                                   {"128,128,128", "255,0,1", 0, 359},
                                   {"0, 255 ,0", "255,255,0,9", 120, 60},
                                   {"0,0,0", "255,255,255", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overlay + " over " + c.background);
    groups.clear();
    const auto records = Picked(Variant("Dusk", c.overlay, c.background, "Multiply", true));
    ASSERT_EQ(records.size(), 2u);
    // The background takes only its tint from the variant: Multiply and true are not passed on to
    // it, and it goes out as Normal with BW=false. Comparing whole vectors also fixes the order of
    // the keys.
    EXPECT_EQ(records[0], (std::vector<std::string>{"BlendingMode=Normal",
                                                    "Colorize=" + std::to_string(c.backgroundHue), "BW=false"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"BlendingMode=Multiply", "Colorize=" + std::to_string(c.overlayHue),
                                                    "BW=true"}));
  }
}

TEST_F(ExposureExplorerTest, TheTitleSetsTheScaleOnlyAnUpperCaseDGivesOne) {
  // The first character alone decides, and its case matters: Dusk gives 1, dusk and Mist give -1.
  // A leading space is not skipped, so " D" gives -1 although a D follows.
  const std::vector<std::pair<std::string, double>> cases = {{"Dusk", 1.0}, {"dusk", -1.0}, {"Mist", -1.0}, {" D", -1.0}};
  for (const auto& [title, scale] : cases) {
    ExposureExplorerModel model;
    std::vector<std::string> changed;
    model.PropertyChanged().add([&](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
      changed.push_back(args.PropertyName());
    });
    model.Title(title);
    EXPECT_EQ(model.Scale(), scale) << title;
    // Looks for Scale anywhere among the notifications, so it does not matter which other
    // properties are announced with it.
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Scale"), changed.end()) << title;
  }
  ExposureExplorerModel model;
  // An empty title has no first character to take a scale from, and the setter refuses it instead
  // of falling back to -1.
  EXPECT_THROW(model.Title(""), Platform::Runtime::FormatException);
}

TEST_F(ExposureExplorerTest, AColourTextSetsTheColourAndItsTwinAndAnEmptyOneChangesNothing) {
  ExposureExplorerModel model;
  std::vector<std::string> changed;
  model.PropertyChanged().add([&](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
    changed.push_back(args.PropertyName());
  });
  // The spaces around the parts are dropped and alpha is set to 255, as the text carries only red,
  // green and blue.
  model.SetColor(" 10 , 20,30 ", ExposureLayer::Overlay);
  EXPECT_EQ(model.RgbOverlayColor(), Platform::Graphics::Color::FromArgb(255, 10, 20, 30));
  EXPECT_EQ(model.RgbOverlayColorUi(), model.RgbOverlayColor());
  EXPECT_EQ(changed, (std::vector<std::string>{"RgbOverlayColor", "RgbOverlayColorUi"}));
  changed.clear();
  model.SetColor("", ExposureLayer::Overlay);
  // The empty text is tried through both entrances, SetColor and the text property. Only
  // RgbOverlayColor is counted afterwards, so the text property stays free to announce itself.
  model.RgbOverlay("");
  EXPECT_EQ(model.RgbOverlayColor(), Platform::Graphics::Color::FromArgb(255, 10, 20, 30));
  EXPECT_EQ(std::count(changed.begin(), changed.end(), "RgbOverlayColor"), 0);
  // Setting the background must leave the overlay colour of the earlier step alone, which the last
  // check confirms.
  model.RgbBackground("1,2,3");
  EXPECT_EQ(model.RgbBackgroundColorUi(), Platform::Graphics::Color::FromArgb(255, 1, 2, 3));
  EXPECT_EQ(model.RgbOverlayColor(), Platform::Graphics::Color::FromArgb(255, 10, 20, 30));
}

TEST_F(ExposureExplorerTest, ABadTintOrTitleFailsTheLoadAndLeavesTheListUnset) {
  // Each text breaks one rule: two parts instead of three, letters, 256 above the channel limit of
  // 255, a negative part, an empty part, and an empty title.
  for (const std::string& bad : {Variant("Dusk", "255,0", "1,2,3"), Variant("Dusk", "a,b,c", "1,2,3"),
                                 Variant("Dusk", "1,2,3", "256,0,0"), Variant("Dusk", "-1,0,0", "1,2,3"),
                                 Variant("Dusk", "1,,3", "1,2,3"), Variant("", "1,2,3", "1,2,3")}) {
    SCOPED_TRACE(bad);
    // A valid entry stands before the bad one, so the unset list shows that a load gives all
    // variants or none. The empty title, a FormatException on the model itself, surfaces here as a
    // JsonException.
    Catalogue("[" + Variant("Mist", "1,2,3", "4,5,6") + "," + bad + "]");
    auto explorer = Explorer();
    EXPECT_THROW(Await(explorer->LoadAsync()), Platform::Json::JsonException);
    EXPECT_EQ(explorer->ExposureExplorerModels(), nullptr);
  }
  // A document cut off in the middle has to fail in the same way as a bad value in a complete one.
  Catalogue("[{");
  auto explorer = Explorer();
  EXPECT_THROW(Await(explorer->LoadAsync()), Platform::Json::JsonException);
  EXPECT_EQ(explorer->ExposureExplorerModels(), nullptr);
}

TEST_F(ExposureExplorerTest, AStartOfFewerThanTwoPhotosOrAMissingCatalogueFailsTheLoadClearly) {
  Catalogue("[" + Variant("Dusk", "1,2,3", "4,5,6") + "]");
  for (std::size_t photos : {0u, 1u}) {
    auto explorer = Explorer(photos);
    EXPECT_THROW(Await(explorer->LoadAsync()), Platform::Runtime::InvalidOperationException) << photos;
    EXPECT_EQ(explorer->ExposureExplorerModels(), nullptr);
  }
  auto missing = std::make_shared<ExposureExplorerViewModel>("Nowhere");
  // The start photos are borrowed from a regular explorer, so the catalogue is the only thing that
  // can make this load fail.
  missing->StartResource = Explorer()->StartResource;
  EXPECT_THROW(Await(missing->LoadAsync()), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(missing->ExposureExplorerModels(), nullptr);
}

TEST_F(ExposureExplorerTest, EveryVariantPreviewsTheSameTwoThumbnailsOfTheStartPhotos) {
  auto explorer = Loaded(Variant("Dusk", "1,2,3", "4,5,6") + "," + Variant("Mist", "7,8,9", "10,11,12"));
  const auto& models = explorer->ExposureExplorerModels()->Items();
  ASSERT_EQ(models.size(), 2u);
  for (const auto& model : models) {
    EXPECT_FALSE(model->BackgroundImage().empty());
    EXPECT_FALSE(model->OverlayImage().empty());
    // Both start photos hold the same gradient, so this compares two file paths and not two
    // pictures.
    EXPECT_NE(model->BackgroundImage(), model->OverlayImage());
    EXPECT_EQ(model->BackgroundImage(), models[0]->BackgroundImage());
    EXPECT_EQ(model->OverlayImage(), models[0]->OverlayImage());
    const auto thumbnail = Lumiva::Testing::DecodeFile(model->BackgroundImage());
    EXPECT_GT(thumbnail.Width, 0u);
  }
  EXPECT_EQ(models[0]->Id(), 7);
  EXPECT_EQ(models[1]->Title(), "Mist");
}

TEST_F(ExposureExplorerTest, AStartRecordWithoutItsFileLeavesTheVariantsWithoutPreviews) {
  Catalogue("[" + Variant("Dusk", "1,2,3", "4,5,6") + "]");
  auto explorer = Explorer();
  // Only the second record loses its file, yet both previews are expected to be empty: a variant
  // gets the pair or nothing, and the load itself still succeeds.
  explorer->StartResource->ResourceItems[1] = StartPhoto("none", false);
  Await(explorer->LoadAsync());
  const auto& model = explorer->ExposureExplorerModels()->Items().at(0);
  EXPECT_TRUE(model->BackgroundImage().empty());
  EXPECT_TRUE(model->OverlayImage().empty());
}

TEST_F(ExposureExplorerTest, ThePackagedCataloguesRead) {
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
  for (const char* name : {"DoubleExposure", "ColorExposure"}) {
    auto explorer = std::make_shared<ExposureExplorerViewModel>(name);
    // Explorer() is called just for its two start photos, and the view model around them is
    // dropped.
    explorer->StartResource = Explorer()->StartResource;
    Await(explorer->LoadAsync());
    ASSERT_NE(explorer->ExposureExplorerModels(), nullptr) << name;
    EXPECT_GE(explorer->ExposureExplorerModels()->Count(), 2u) << name;
  }
}

}  // namespace
