/*
 * Checks how editor value types turn into text and back, and how the effect, hashtag and graph
 * records are read from JSON. Canvas sizes go through their text form under a German culture, and
 * image sizes are held against a pixel limit, with empty and huge inputs included. The record
 * tests deserialize into a shared pointer, where value_or(nullptr) makes a failed parse show up as
 * a null that is asserted before use. The effect and graph records are also serialized again, to
 * check the key names and their order. The culture settings touched here are static, so the code
 * that changes them also puts them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/CanvasSize.h"
#include "editor/workspace/categories/EffectCategory.h"
#include "editor/workspace/models/GraphData.h"
#include "editor/workspace/models/Hashtag.h"
#include "editor/workspace/models/ImageQuality.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/json/Json.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "strings/AppResources.h"
#include "tests/support/FileText.h"
#include "tests/support/SourceTree.h"

using Lumiva::Editor::Categories::EffectCategory;
using Lumiva::Editor::Categories::EffectItem;
using LumivaPro::Editor::CanvasSize;
using LumivaPro::Models::ImageQuality;
using Platform::Globalization::ApplicationLanguages;

namespace {

// The user's culture is German for the duration, so that a number written with the user's
// culture would show a decimal comma.
class GermanCulture {
 public:
  // The old override is read in the initializer, before the body replaces it; the other way round
  // the destructor would restore "de-DE".
  GermanCulture() : previous_(ApplicationLanguages::PrimaryLanguageOverride()) {
    ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  }
  ~GermanCulture() { ApplicationLanguages::PrimaryLanguageOverride(previous_); }

 private:
  std::string previous_;
};

TEST(CanvasSizeTextTest, WritesTheInvariantFormAndReadsItBackUnderAGermanUser) {
  GermanCulture german;
  // Proves that the German culture is really active. Without this the expectations below could
  // pass under a culture that writes a decimal point anyway.
  ASSERT_EQ(Platform::Globalization::CultureInfo::CurrentCulture().NumberText(1080.5), "1080,5")
      << "the trap this guards against";

  EXPECT_EQ(CanvasSize(1080, 1920).ToString(), "Width : 1080 , Height : 1920");
  EXPECT_EQ(CanvasSize(1080.5f, 1920).ToString(), "Width : 1080.5 , Height : 1920");
  // The values cover a fraction, a number with no exact binary form (0.1), one beyond 2^24, where
  // a float no longer holds each whole number, a negative one and a zero. Each has to survive the
  // trip through text unchanged.
  for (const CanvasSize size : {CanvasSize(1080.5f, 1920), CanvasSize(0.1f, 3.4e7f), CanvasSize(-2.25f, 0)}) {
    EXPECT_EQ(CanvasSize::StringToSize(size.ToString()), size) << size.ToString();
  }
}

// The two parts are parsed independently, so a bad width costs only the width: "Width : 1080,5 ,
// Height : 7" gives 0 by 7. The decimal comma is refused rather than cut to 1080, nan and inf do
// not count as numbers, and 1e39 lies above the largest float, about 3.4e38. When the second part
// is absent altogether the result is CanvasSize(), not 1080 by 0.
TEST(CanvasSizeTextTest, APartThatIsNotANumberGivesZero) {
  struct Case {
    std::string text;
    CanvasSize expected;
  };
  for (const auto& [text, expected] : std::vector<Case>{
           {"Width : abc , Height : 1920", CanvasSize(0, 1920)},
           {"Width : 1080 , Height : ", CanvasSize(1080, 0)},
           {"Width : 1080,5 , Height : 7", CanvasSize(0, 7)},
           {"Width : nan , Height : inf", CanvasSize(0, 0)},
           {"Width : 1e39 , Height : 2", CanvasSize(0, 2)},
           {"Width : 1080", CanvasSize()},
           {"", CanvasSize()},
       }) {
    EXPECT_EQ(CanvasSize::StringToSize(text), expected) << text;
  }
}

TEST(ImageQualityTest, SizesFollowThePixelLimitAndKeepTheAspect) {
  ImageQuality photo(CanvasSize(4000, 3000));
  EXPECT_EQ(photo.CurrentSize, CanvasSize(4000, 3000));
  // The argument is a percentage of the area, not of a side. A quarter of 12,000,000 pixels is
  // 3,000,000, so each side shrinks by the square root of 0.25: 4000 x 3000 becomes 2000 x 1500.
  // SourceSize keeps the original, which later calculations can start from.
  photo.CalculateSize(25);
  EXPECT_EQ(photo.CurrentSize, CanvasSize(2000, 1500));
  EXPECT_EQ(photo.ToString(), "2000 x 1500");
  EXPECT_EQ(photo.SourceSize, CanvasSize(4000, 3000));

  struct Case {
    CanvasSize size;
    bool bigger;
  };
  // The limit is an area of 2048 x 2048 = 4,194,304 pixels and is itself still allowed. One more
  // column makes 4,196,352 and counts as bigger.
  for (const auto& [size, bigger] : {Case{{2048, 2048}, false}, Case{{2049, 2048}, true}, Case{{1920, 1080}, false}}) {
    EXPECT_EQ(ImageQuality(size).IsBigger(), bigger) << size.ToString();
  }
  // 4096 x 4096 is 16,777,216 pixels, four times the limit, so 25 percent of the area is the most
  // that fits.
  EXPECT_FLOAT_EQ(ImageQuality(CanvasSize(4096, 4096)).CalculateMaxFreePrecent(), 25.0f);
  // The text drops the fraction instead of rounding: 1920.7 is written as 1920, not 1921.
  EXPECT_EQ(ImageQuality(CanvasSize(1920.7f, 1080.2f)).ToString(), "1920 x 1080");
}

// A zero side leaves no usable aspect ratio, and dividing by it would give NaN or infinity, whose
// cast to an integer is undefined in C++. Even one zero side therefore makes the whole size empty,
// also when the other side is 1920.
TEST(ImageQualityTest, ASourceWithoutAreaStaysEmptyInsteadOfCastingANaN) {
  for (const CanvasSize size : {CanvasSize(0, 1080), CanvasSize(1920, 0), CanvasSize()}) {
    ImageQuality quality(size);
    quality.CalculateSize(50);
    EXPECT_EQ(quality.CurrentSize, CanvasSize()) << size.ToString();
    EXPECT_FALSE(quality.IsBigger());
    EXPECT_EQ(quality.ToString(), "0 x 0");
  }
  // Each side fits a float but no integer type, and the product of the two is beyond the float
  // range. The comparison must still answer that this is bigger, while the text falls back to
  // zeros.
  ImageQuality huge(CanvasSize(3e38f, 3e38f));
  EXPECT_TRUE(huge.IsBigger()) << "an area beyond every integer never reaches a plain cast";
  EXPECT_EQ(huge.ToString(), "0 x 0");
}

// The resource culture is set through a static call and would carry over from one test to the
// next, so it is set to the same value before and after each test.
class EffectCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { LocalizeRes::Resources::AppResources::Culture(std::string()); }
  void TearDown() override { LocalizeRes::Resources::AppResources::Culture(std::string()); }
};

TEST_F(EffectCatalogueTest, RecordsReadTheCatalogueKeysAndTheCategoryNameIsItsOwn) {
  // The first effect fills the keys checked below, and the second has only a name, to show what
  // the missing ones turn into.
  const std::string json = R"({"name":"Luts","title":"Luts title","icon_url":"i.png","effects":[
    {"effect_name":"sepia","effect_title_color":"1A2B3C","effect_type":"lut","new_badge":"new",
     "prefetch_effect":true,"json_url":"j","title":"no such key","icon":"ic",
     "texture":{"resource_url":"ms-appx:///Assets/a.png","texture_type":"lut","param_key":"p","icon":"t","encrypted":true}},
    {"effect_name":"plain"}]})";
  auto category = Platform::Json::Deserialize<std::shared_ptr<EffectCategory>>(json).value_or(nullptr);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->name, "Luts");
  // EffectCategory declares a name of its own that hides the base's, so the base member can only
  // be reached through a cast to CategoryBase.
  EXPECT_EQ(static_cast<Lumiva::Editor::Categories::CategoryBase&>(*category).name, std::nullopt)
      << "the base's name is hidden, not filled as well";
  EXPECT_EQ(category->icon_url(), "i.png");
  ASSERT_EQ(category->effects->Count(), 2u);

  const auto& sepia = (*category->effects)[0];
  EXPECT_EQ(sepia->effect_name, "sepia");
  EXPECT_EQ(sepia->effect_type, "lut");
  EXPECT_EQ(sepia->new_badge, "new");
  EXPECT_EQ(sepia->prefetch_effect, true);
  EXPECT_EQ(sepia->json_url, "j");
  EXPECT_EQ(sepia->icon, "ic");
  // The colour arrives without a leading "#", which BackColor() adds. An effect without a colour
  // gets "#64000000" instead, as the second effect shows.
  EXPECT_EQ(sepia->BackColor(), "#1A2B3C");
  // A title that matches no resource comes back as it was written.
  EXPECT_EQ(sepia->title(), "no such key");
  EXPECT_EQ(sepia->content, "NEditorLutIcon");
  ASSERT_NE(sepia->texture, nullptr);
  EXPECT_EQ(sepia->texture->resource_url, "ms-appx:///Assets/a.png");
  EXPECT_EQ(sepia->texture->texture_type, "lut");
  EXPECT_EQ(sepia->texture->param_key, "p");
  EXPECT_EQ(sepia->texture->icon, "t");
  EXPECT_TRUE(sepia->texture->encrypted);
  EXPECT_EQ((*category->effects)[1]->BackColor(), "#64000000");

  // Written once under "name", and read back the same.
  const std::string written = Platform::Json::Serialize(category);
  // The first and last position agree when the key occurs once. "effect_name" does not disturb the
  // search, because the quote has to stand directly before name. Both searches would also agree if
  // the key were absent; reading the name back below rules that out.
  EXPECT_EQ(written.find("\"name\""), written.rfind("\"name\"")) << written;
  auto again = Platform::Json::Deserialize<std::shared_ptr<EffectCategory>>(written).value_or(nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name, "Luts");
}

TEST_F(EffectCatalogueTest, TitleAndThumbnailNotifyByName) {
  EffectItem item;
  std::vector<std::string> changed;
  // The handler keeps the names in the order they were raised, so the comparison covers the order
  // and the number of notifications as well.
  item.PropertyChanged().add([&](auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  item.title(std::string("some_key"));
  // Setting null on a fresh item is enough to raise the notification, so no image is needed.
  item.Thumbnail(nullptr);
  EXPECT_EQ(changed, (std::vector<std::string>{"title", "Thumbnail"}));
  EXPECT_EQ(item._title, "some_key");
  // A cleared title reads as an empty string. This comes after the comparison of the recorded
  // names, so whatever it raises does not matter there.
  item.title(std::nullopt);
  EXPECT_EQ(item.title(), "");
}

TEST_F(EffectCatalogueTest, CategoriesAreFoundByNameWithLetterCaseIgnored) {
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectCategory>>>();
  auto named = [](std::optional<std::string> name) {
    auto category = std::make_shared<EffectCategory>();
    category->name = std::move(name);
    return category;
  };
  // The null entry and the nameless category stand before the match, so the search has to step
  // over both to get to it.
  list->Add(nullptr);
  list->Add(named(std::nullopt));
  auto luts = named("Luts");
  list->Add(luts);
  list->Add(named("LUTS"));

  // The later entry matches "LUTS" letter for letter, yet the earlier "Luts" wins: position
  // decides, not the closer spelling.
  EXPECT_EQ(EffectCategory::GetCategoryByName(list, "LUTS"), luts) << "the first match";
  EXPECT_EQ(EffectCategory::GetCategoryByName(list, "luts"), luts);
  EXPECT_EQ(EffectCategory::GetCategoryByName(list, "Other"), nullptr);
  // An empty or missing name finds nothing, not even the nameless category in the list, and a null
  // list is answered with null.
  EXPECT_EQ(EffectCategory::GetCategoryByName(list, ""), nullptr);
  EXPECT_EQ(EffectCategory::GetCategoryByName(list, std::nullopt), nullptr);
  EXPECT_EQ(EffectCategory::GetCategoryByName(nullptr, "Luts"), nullptr);
}

TEST(HashtagTest, ReadsTitleAndFillColour) {
  auto tag = Platform::Json::Deserialize<std::shared_ptr<LumivaPro::Models::Hashtag>>(
                 R"({"title":"#summer","fill_color":"FF8800"})")
                 .value_or(nullptr);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->title, "#summer");
  // The colour is kept as it was written, without a "#" in front.
  EXPECT_EQ(tag->fill_color, "FF8800");
}

TEST(GraphDataTest, ThePackagedLowPolyDescriptionReadsEveryNodeInOrder) {
  using namespace LumivaPro::Models;
  const auto text = Lumiva::Testing::ReadText(Lumiva::Testing::SourcePath("assets/Assets/jsons/EffectJsons/GraphPolygon.json"));
  auto data = Platform::Json::Deserialize<std::shared_ptr<GraphData>>(text).value_or(nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->name, "GraphPolygon");
  // The fade parameter has the type "density" with 30 as its maximum, and its path
  // "vertexGenerator->density" names the node and input that are found to hold 15 further down.
  ASSERT_TRUE(data->types && data->types->fade0pType);
  EXPECT_EQ(data->types->fade0pType->parameterType, "density");
  EXPECT_EQ(data->types->fade0pType->maxValue, 30);
  ASSERT_TRUE(data->params);
  EXPECT_EQ(data->params->fade, "vertexGenerator->density");

  const auto& graph = data->graph;
  // Stops the test before the lines below dereference a node that was not read. The spelling
  // "trinagles" is also the JSON key and the kernel name, so the member cannot be renamed on its
  // own.
  ASSERT_TRUE(graph && graph->source && graph->size && graph->sobel && graph->vertexGenerator &&
              graph->triangulation && graph->trinagles && graph->medianColorCalculation && graph->medianColor);
  const std::vector<std::optional<std::string>> kernels = {
      graph->source->kernel,          graph->size->kernel,       graph->sobel->kernel,
      graph->vertexGenerator->kernel, graph->triangulation->kernel, graph->trinagles->kernel,
      graph->medianColorCalculation->kernel, graph->medianColor->kernel};
  EXPECT_EQ(kernels, (std::vector<std::optional<std::string>>{"source", "size", "sobel", "vertexGenerator",
                                                               "triangulation", "trinagles",
                                                               "medianColorCalculation", "medianColor"}));
  EXPECT_EQ(graph->sobel->inputs->value, "gray");
  ASSERT_TRUE(graph->vertexGenerator->inputs->density);
  EXPECT_EQ(graph->vertexGenerator->inputs->density->value, 15);
  EXPECT_EQ(graph->trinagles->inputs->triangles, "triangulation");

  // Written back, the nodes keep the order of the description.
  const std::string written = Platform::Json::Serialize(data->graph);
  std::size_t last = 0;
  for (const char* key : {"\"source\"", "\"size\"", "\"sobel\"", "\"vertexGenerator\"", "\"triangulation\"",
                          "\"trinagles\"", "\"medianColorCalculation\"", "\"medianColor\""}) {
    // Each search starts at the beginning and finds the first mention of the quoted name, which
    // may also occur as a kernel or input value. The order holds because a node's key comes before
    // the places that refer to it.
    const auto at = written.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GE(at, last) << key;
    last = at;
  }
}

}  // namespace
