// The explorers', the start screen's, the chooser's and the preferences' template selectors, as
// markup declares them, over the real category, record and recent-item classes and stand-ins for
// the classes not built yet.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogues/selectors/AppSettingDataSelector.h"
#include "catalogues/selectors/CanvasPatternTemplateSelector.h"
#include "catalogues/selectors/CategoryTemplateSelector.h"
#include "catalogues/selectors/ChooserItemTemplateSelector.h"
#include "catalogues/selectors/ExpanderTemplateSelector.h"
#include "catalogues/selectors/ExplorerTemplatePopupSelector.h"
#include "catalogues/selectors/ExplorerTemplateSelector.h"
#include "catalogues/selectors/LandingElementDataTemplateSelector.h"
#include "catalogues/selectors/MaskExplorerTemplateSelector.h"
#include "catalogues/selectors/PhotoContentTemplateSelector.h"
#include "catalogues/selectors/SketchExplorerDataSelector.h"
#include "catalogues/selectors/StickerTemplateSelector.h"
#include "catalogues/selectors/StyleTransferTemplateSelector.h"
#include "catalogues/selectors/UserPhotosTemplateSelector.h"
#include "catalogues/shop/ShopPackageModel.h"
#include "editor/workspace/categories/Category.h"
#include "network/records/DepositPhotoContent.h"
#include "network/records/EffectSettingsCategory.h"
#include "network/records/EffectSettingsItem.h"
#include "network/records/UnsplashPhotoContent.h"
#include "platform/json/Json.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/net/Uri.h"
#include "shell/recents/RecentViewItemData.h"
#include "tests/catalogues/selectors/SelectorStandIns.h"
#include "tests/workspace/selectors/SelectorTesting.h"
#include "tests/support/SourceTree.h"

namespace SelectorTesting {

// Kinds derived from kinds in the tables.
class QuickPhotoExplorer : public Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel {};
// In the chooser's table this page must get UserPicsTemplate, the template of its base class.
class EditorModePicsPage : public Lumiva::ViewModels::UserPicsViewModel {};
// A preferences panel that no rule names.
class PrivacyPanel : public Lumiva::BindableBase {};

}  // namespace SelectorTesting

namespace {

using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
using namespace SelectorTesting;
using Lumiva::Editor::Categories::Category;
using Lumiva::Editor::Categories::CategoryBase;
using Platform::Runtime::Object;
using Platform::Runtime::ObservableCollection;
using Platform::Runtime::Value;
namespace Explorers = Lumiva::ViewModels::ItemsExplorers;
namespace Pages = Lumiva::ViewModels;
namespace Panels = Lumiva::ViewModels::AppSettingsExplorers;
namespace Models = Lumiva::Models::ExplorerDataModels;

// Declared fetches a selector by its key, and the Chosen functions return the name of the template
// it picks, with an empty string for none. For each selector there is also one whose key starts
// with "Bare"; given an item that the full selector matches, it must pick nothing.
class CatalogueSelectorsTest : public SelectorTest {
 protected:
  CatalogueSelectorsTest() : SelectorTest(Lumiva::Testing::SourcePath("tests/catalogues/fixtures/selectors").string()) {}
};

// Makes an object of the given class and wraps it as a Value, the form in which a selector
// receives its item. The Value is built from a pointer to that exact class; the mixed-list rows
// further down build theirs from an interface pointer instead.
template <class T>
Value New() {
  // The exposure explorer is built with a text argument. Because the test is if constexpr, the
  // branch not taken is dropped for each class, so neither constructor call has to compile for the
  // classes that lack it.
  if constexpr (std::is_same_v<T, Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel>) {
    return Value(std::make_shared<T>("DoubleExposure"));
  } else {
    return Value(std::make_shared<T>());
  }
}

// An absent type stays absent and is not turned into empty text, so the tables can tell a package
// without a type from one with an unknown type.
std::shared_ptr<Lumiva::AppManager::ShopPackageModel> Package(std::optional<std::string> type) {
  auto package = std::make_shared<Lumiva::AppManager::ShopPackageModel>();
  package->CategoryType(std::move(type));
  return package;
}

// A packaged category as the catalogues' files give it.
Value Read(const std::string& json) {
  // Reading can fail outright or succeed with a null category, and both count as a failure here.
  // ADD_FAILURE is used because a fatal assertion cannot stand in a function that returns a value;
  // the test goes on, and the remaining rows are still checked.
  auto read = Platform::Json::Deserialize<std::shared_ptr<Category>>(json);
  if (!read || !*read) ADD_FAILURE() << "not a category: " << json;
  return read ? Value(*read) : Value();
}

// Takes the item type as text, just as a category holds it, so a table can also pass words that
// name no tool. An absent type and the text "None" are separate cases.
std::shared_ptr<Category> CategoryFor(std::optional<std::string> itemType) {
  auto category = std::make_shared<Category>();
  category->itemType = std::move(itemType);
  return category;
}

// Each row gives a label for messages, the item and the template name expected, with an empty name
// where no template may be picked. The class of the item decides: QuickPhotoExplorer gets the
// photo template through its base, while StandInExplorer, which shares only the general explorer
// base, gets none.
TEST_F(CatalogueSelectorsTest, TheExplorerHostShowsEachExplorersView) {
  auto selector = Declared("ExplorerTemplateSelector");
  ExpectChosen(
      *selector,
      {
          {"shape erase", New<Explorers::ShapeEraseExplorerViewModel>(), "ShapeEraseExplorerTemplate"},
          {"sketch", New<Explorers::SketchExplorerViewModel>(), "SketchDataTemplate"},
          {"magic", New<Explorers::MagicExplorerViewModel>(), "MagicDataTemplate"},
          {"canvas effect", New<Explorers::CanvasEffectExplorerViewModel>(), "CanvasEffectExplorerTemplate"},
          {"style transfer", New<Explorers::StyleTransferExplorerViewModel>(), "StyleTransferExplorerTemplate"},
          {"canvas", New<Explorers::CanvasExplorerViewModel>(), "CanvasExplorerTemplate"},
          {"photo", New<Explorers::PhotoExplorerViewModel>(), "PhotoExplorerTemplate"},
          {"text", New<Explorers::TextExplorerViewModel>(), "TextExplorerTemplate"},
          {"sticker", New<Explorers::StickerExplorerViewModel>(), "StickerExplorerTemplate"},
          {"mask", New<Explorers::MaskExplorerViewModel>(), "MaskExplorerTemplate"},
          {"template", New<Explorers::TemplateExplorerViewModel>(), "TemplateExplorerTemplate"},
          {"LUT effect", New<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel>(),
           "LutEffectExplorerTemplate"},
          {"run-out", New<Explorers::RunOutExplorerViewModel>(), "RunoutExplorerTemplate"},
          {"brushes", New<Explorers::BrushesExplorerViewModel>(), "BrushesExplorerTemplate"},
          {"exposure", New<Explorers::ExposureExplorerViewModel>(), "ExposureExplorerTemplate"},
          {"collage template", New<Explorers::CollageTemplateExplorerViewModel>(), "CollageTemplateExplorerTemplate"},
          {"collage grid", New<Explorers::CollageGridExplorerViewModel>(), "CollageGridExplorerTemplate"},
          {"derived from the photo explorer", New<QuickPhotoExplorer>(), "PhotoExplorerTemplate"},
          {"an explorer of no listed kind", New<StandInExplorer>(), ""},
          {"a category", New<Category>(), ""},
          {"null", Value(), ""},
      });
  // Asked with the item alone, this selector picks nothing even for a class it knows. The category
  // and style lists further down are the other way round: there the call with a container picks
  // nothing. Moving a rule from one form of the call to the other breaks one of these checks.
  EXPECT_EQ(ChosenByItemAlone(*selector, New<Explorers::PhotoExplorerViewModel>()), "");
  EXPECT_EQ(Chosen(*Declared("BareExplorerTemplateSelector"), New<Explorers::PhotoExplorerViewModel>()), "");
}

TEST_F(CatalogueSelectorsTest, OnlyThePhotoExplorerHasAPopupAndEverythingElseTheEmptyTemplate) {
  auto selector = Declared("ExplorerTemplatePopupSelector");
  // Unlike the explorer host, this selector has a fallback, so unknown classes and even null get
  // EmptyTemplate and not an empty result. The text row spells out a class name and still gets the
  // fallback: the item's own class is matched, not what it says.
  ExpectChosen(*selector,
               {
                   {"photo", New<Explorers::PhotoExplorerViewModel>(), "PhotoExplorerPopupTemplate"},
                   {"derived from the photo explorer", New<QuickPhotoExplorer>(), "PhotoExplorerPopupTemplate"},
                   {"sticker", New<Explorers::StickerExplorerViewModel>(), "EmptyTemplate"},
                   {"a category", New<Category>(), "EmptyTemplate"},
                   {"a text", Value(std::string("PhotoExplorerViewModel")), "EmptyTemplate"},
                   {"null", Value(), "EmptyTemplate"},
               });
  // The fallback does not reach this form of the call: by item alone the result is no template at
  // all, not EmptyTemplate.
  EXPECT_EQ(ChosenByItemAlone(*selector, New<Explorers::PhotoExplorerViewModel>()), "");
  auto bare = Declared("BareExplorerTemplatePopupSelector");
  EXPECT_EQ(Chosen(*bare, New<Explorers::PhotoExplorerViewModel>()), "");
  // Null gives EmptyTemplate in the full selector but nothing here.
  EXPECT_EQ(Chosen(*bare, Value()), "");
}

TEST_F(CatalogueSelectorsTest, TheMaskStickerAndPatternListsTellShopPackagesFromPackagedCategories) {
  // The three lists follow the same rules, so one table serves them all. The key is a std::string
  // so that "Bare" can be put in front of it below, and the trace names the selector in a failure.
  for (std::string key : {"MaskExplorerTemplateSelector", "StickerTemplateSelector", "CanvasPatternTemplateSelector"}) {
    SCOPED_TRACE(key);
    auto selector = Declared(key);
    // The mixed list holds its entries as IPackageSupport pointers. Those rows must give the same
    // templates as the direct ones, so the choice has to rest on the class of the object and not
    // on the type of the pointer that carries it. A plain CategoryBase is too general and gets no
    // template.
    ExpectChosen(*selector, {
                                {"shop package", Value(Package("sticker")), "ShopCategoryTemplate"},
                                {"packaged category", New<Category>(), "LocalCategoryTemplate"},
                                {"a shop package as the mixed list holds it",
                                 Value(std::shared_ptr<Lumiva::Editor::Categories::IPackageSupport>(Package("sticker"))),
                                 "ShopCategoryTemplate"},
                                {"a packaged category as the mixed list holds it",
                                 Value(std::shared_ptr<Lumiva::Editor::Categories::IPackageSupport>(std::make_shared<Category>())),
                                 "LocalCategoryTemplate"},
                                {"a category base only", New<CategoryBase>(), ""},
                                {"a style", New<Models::StyleTransferModel>(), ""},
                                {"null", Value(), ""},
                            });
    // These lists pick by item alone, so the same category asked for together with a container
    // gives nothing.
    EXPECT_EQ(ChosenWithContainer(*selector, New<Category>()), "");
    EXPECT_EQ(Chosen(*Declared("Bare" + key), New<Category>()), "");
  }
}

TEST_F(CatalogueSelectorsTest, TheStyleNamedNoneOpensTheUsersOwnStyle) {
  auto selector = Declared("StyleTransferTemplateSelector");
  // The title is optional so that a style without one can be made; such a style counts as an
  // ordinary style.
  auto style = [](std::optional<std::string> title) {
    auto made = std::make_shared<Models::StyleTransferModel>();
    made->Title(std::move(title));
    return Value(made);
  };
  // The title must be exactly "None": "none" and "None " with a trailing blank both fall to
  // LocalCategoryTemplate. Trimming or ignoring case in the comparison would turn a style with
  // such a title into the chooser button. Items that are not styles get no template.
  ExpectChosen(*selector, {
                              {"None", style("None"), "ChooserButtonTemplate"},
                              {"none in lower case", style("none"), "LocalCategoryTemplate"},
                              {"None with a blank", style("None "), "LocalCategoryTemplate"},
                              {"a style", style("My Style"), "LocalCategoryTemplate"},
                              {"no title", style(std::nullopt), "LocalCategoryTemplate"},
                              {"a category", New<Category>(), ""},
                              {"null", Value(), ""},
                          });
  EXPECT_EQ(ChosenWithContainer(*selector, style("None")), "");
  EXPECT_EQ(Chosen(*Declared("BareStyleTransferTemplateSelector"), style("None")), "");
}

TEST_F(CatalogueSelectorsTest, TheSketchListShowsPackagedDrawingsRecentSketchesAndStyles) {
  auto selector = Declared("SketchExplorerDataSelector");
  // A packaged drawing may come as text or as a Uri, and both lead to the same template. The text
  // is not the only plain value a list could hold, so the number row checks that other plain
  // values get nothing. For recent sketches the class has to be RecentViewItemData; a
  // RecentItemData is not enough.
  ExpectChosen(
      *selector,
      {
          {"a packaged drawing's address", Value(std::string("ms-appx:///Assets/Sketch/default_1.png")),
           "DefaultDataTemplate"},
          {"an address", Value(Platform::Net::Uri("ms-appx:///Assets/Sketch/default_1.png")), "DefaultDataTemplate"},
          {"a recent sketch", New<Lumiva::AppManager::Recents::RecentViewItemData>(), "RecentDataTemplate"},
          {"a recent item not made for a list", New<Lumiva::AppManager::Recents::RecentItemData>(), ""},
          {"a sketch style", New<Models::SketchModel>(), "SketchEffectDataTemplate"},
          {"a number", Value(3), ""},
          {"null", Value(), ""},
      });
  EXPECT_EQ(ChosenWithContainer(*selector, New<Models::SketchModel>()), "");
  EXPECT_EQ(Chosen(*Declared("BareSketchExplorerDataSelector"), New<Models::SketchModel>()), "");
}

TEST_F(CatalogueSelectorsTest, AnExpandableCategoryShowsItsFirstPresentListAndFontPackagesTheirOwnHeader) {
  auto selector = Declared("ExpanderTemplateSelector");
  // Each flag gives the category an empty list, and a flag left false leaves that list null.
  // Presence alone therefore decides the template, never the number of entries.
  auto category = [](bool children, bool details, bool stamps) {
    auto made = std::make_shared<Category>();
    if (children)
      made->Children(std::make_shared<ObservableCollection<std::shared_ptr<LumivaPro::Network::StickerItemModel>>>());
    if (details)
      made->details = std::make_shared<ObservableCollection<std::shared_ptr<Lumiva::Editor::Categories::Detail>>>();
    if (stamps) made->Stamps = std::make_shared<ObservableCollection<std::shared_ptr<LumivaPro::Network::Stamp>>>();
    return Value(made);
  };
  // The effects category is a separate class with a list of its own, and it follows the same rule:
  // an empty list counts as present, a null one does not.
  auto effects = [](bool present) {
    auto made = std::make_shared<LumivaPro::Network::EffectSettingsCategory>();
    if (present)
      made->effects = std::make_shared<ObservableCollection<std::shared_ptr<LumivaPro::Network::EffectSettingsItem>>>();
    return Value(made);
  };
  // Children are looked at first, then details, then Stamps. With all three present the result is
  // StickerLocalCategoryTemplate; without Children it is LocalCategoryTemplate, and Stamps decide
  // only when they stand alone. For packages just the exact type "font" gets the font header:
  // "Font", "fonts" and a missing type all fall to ShopCategoryTemplate, whereas a category with
  // no list gets nothing.
  ExpectChosen(*selector,
               {
                   {"children, even empty", category(true, false, false), "StickerLocalCategoryTemplate"},
                   {"children before details and stamps", category(true, true, true), "StickerLocalCategoryTemplate"},
                   {"details", category(false, true, false), "LocalCategoryTemplate"},
                   {"details before stamps", category(false, true, true), "LocalCategoryTemplate"},
                   {"stamps", category(false, false, true), "BrushCategoryTemplate"},
                   {"no list", category(false, false, false), ""},
                   // As the packaged catalogues read: a list the file leaves out stays absent.
                   {"read with details", Read(R"({"name":"Masks","details":[]})"), "LocalCategoryTemplate"},
                   {"read with stamps", Read(R"({"name":"Dotted","Stamps":[]})"), "BrushCategoryTemplate"},
                   {"read with children", Read(R"({"name":"Discover","Children":[],"details":[]})"),
                    "StickerLocalCategoryTemplate"},
                   {"read with no list", Read(R"({"name":"Empty"})"), ""},
                   {"effects", effects(true), "LutEffectCategoryTemplate"},
                   {"a category of effects without its list", effects(false), ""},
                   {"font package", Value(Package("font")), "FontCategoryTemplate"},
                   {"Font package", Value(Package("Font")), "ShopCategoryTemplate"},
                   {"fonts package", Value(Package("fonts")), "ShopCategoryTemplate"},
                   {"sticker package", Value(Package("sticker")), "ShopCategoryTemplate"},
                   {"package without a type", Value(Package(std::nullopt)), "ShopCategoryTemplate"},
                   {"a category base only", New<CategoryBase>(), ""},
                   {"null", Value(), ""},
               });
  EXPECT_EQ(ChosenWithContainer(*selector, category(true, false, false)), "");
  EXPECT_EQ(Chosen(*Declared("BareExpanderTemplateSelector"), category(true, false, false)), "");
}

TEST_F(CatalogueSelectorsTest, ACategoryHeaderFollowsTheToolItsItemsAreFor) {
  auto selector = Declared("CategoryTemplateSelector");
  // Here a plain CategoryBase is enough to get a header, unlike in the mask list and the expander,
  // because the item type is read from the base class.
  auto base = std::make_shared<CategoryBase>();
  base->itemType = "Sticker";
  // Four tools share one header and four have their own. The names must match exactly, so
  // "sticker" and "Stickers" get nothing, and neither do "Sketch" and "None", which have no
  // header. A shop package is judged by its class: although its type is "sticker", it gets
  // MaskCategoryTemplate and not the header of sticker categories.
  ExpectChosen(*selector, {
                              {"photo", Value(CategoryFor("AddPhoto")), "StandartCategoryTemplate"},
                              {"sticker", Value(CategoryFor("Sticker")), "StandartCategoryTemplate"},
                              {"canvas", Value(CategoryFor("Canvas")), "StandartCategoryTemplate"},
                              {"effect", Value(CategoryFor("Effect")), "StandartCategoryTemplate"},
                              {"mask", Value(CategoryFor("Mask")), "MaskCategoryTemplate"},
                              {"brushes", Value(CategoryFor("Brushes")), "BrushesCategoryTemplate"},
                              {"adjust brush", Value(CategoryFor("AdjustBrush")), "AdjustBrushCategoryTemplate"},
                              {"text", Value(CategoryFor("AddText")), "TextCategoryTemplate"},
                              {"a category base", Value(base), "StandartCategoryTemplate"},
                              {"sticker in lower case", Value(CategoryFor("sticker")), ""},
                              {"another tool", Value(CategoryFor("Sketch")), ""},
                              {"no tool", Value(CategoryFor("None")), ""},
                              {"no item type", Value(CategoryFor(std::nullopt)), ""},
                              {"not a tool", Value(CategoryFor("Stickers")), ""},
                              {"shop package", Value(Package("sticker")), "MaskCategoryTemplate"},
                              {"a style", New<Models::StyleTransferModel>(), ""},
                              {"null", Value(), ""},
                          });
  EXPECT_EQ(ChosenWithContainer(*selector, Value(CategoryFor("Sticker"))), "");
  EXPECT_EQ(Chosen(*Declared("BareCategoryTemplateSelector"), Value(CategoryFor("Sticker"))), "");
}

TEST_F(CatalogueSelectorsTest, TheStartScreenChooserAndPreferencesShowEachPageByClass) {
  // Pairs a selector's key with its rows, so that all five page selectors run through the same
  // checks in the loop below.
  struct Table {
    std::string key;
    std::vector<Case> cases;
  };
  // The same page class can mean different templates in different places. UserPicsViewModel gets
  // UserPicsTemplate in the chooser, UserProfilePhotosTemplate among the user's photos and nothing
  // on the start screen. RecentsViewModel is known to the user's photos but not to the chooser.
  // Each table ends with a class that its selector must leave without a template.
  const std::vector<Table> tables = {
      {"LandingElementDataTemplateSelector",
       {{"quick tile", New<Pages::Landing::LandingQuickElement>(), "LandingQuickElementDataTemplate"},
        {"free-to-edit", New<Pages::FreeToEditViewModel>(), "LandingFreeToEditDataTemplate"},
        {"template tile", New<Pages::Landing::LandingTemplateElement>(), "LandingTemplateElementDataTemplate"},
        {"a chooser page", New<Pages::UserPicsViewModel>(), ""}}},
      {"ChooserItemTemplateSelector",
       {{"free-to-edit", New<Pages::FreeToEditViewModel>(), "FTEItemsTemplate"},
        {"user's photos", New<Pages::UserPicsViewModel>(), "UserPicsTemplate"},
        {"derived page", New<EditorModePicsPage>(), "UserPicsTemplate"},
        {"uploads", New<Pages::ComputerUploadsViewModel>(), "UploadFromCompTemplate"},
        {"image address", New<Pages::ImageURLViewModel>(), "ImageURLTemplate"},
        {"collections", New<Pages::UserCollectionViewModel>(), "UserCollectionTemplate"},
        {"default", New<Pages::DefaultChooserViewModel>(), "DefaultTemplate"},
        {"recents", New<Pages::RecentsViewModel>(), ""}}},
      {"UserPhotosTemplateSelector",
       {{"collections", New<Pages::UserCollectionViewModel>(), "UserCollectionsTemplate"},
        {"user's photos", New<Pages::UserPicsViewModel>(), "UserProfilePhotosTemplate"},
        {"recents", New<Pages::RecentsViewModel>(), "RecentsTemplate"},
        {"free-to-edit", New<Pages::FreeToEditViewModel>(), ""}}},
      {"PhotoContentTemplateSelector",
       {{"first stock source", New<LumivaPro::Network::UnsplashPhotoContent>(), "UnsplashDataTemplate"},
        {"second stock source", New<LumivaPro::Network::DepositPhotoContent>(), "DepositDataTemplate"},
        {"a category", New<Category>(), ""}}},
      {"AppSettingDataSelector",
       {{"languages", New<Panels::LanguagesViewModel>(), "LanguagesTemplate"},
        {"about", New<Panels::AppAboutViewModel>(), "AppAboutTemplate"},
        {"profile", New<Panels::UserSettingsViewModel>(), "UserSettingsTemplate"},
        {"an unknown panel", New<PrivacyPanel>(), ""}}},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(table.key);
    auto selector = Declared(table.key);
    ExpectChosen(*selector, table.cases);
    EXPECT_EQ(Chosen(*selector, Value()), "");
    // The first row of every table has to be one that expects a template. The two checks that
    // follow look for an empty result, and with an item that never gets a template they would pass
    // whatever the selector did.
    const Value& first = table.cases.front().value;
    EXPECT_EQ(ChosenByItemAlone(*selector, first), "");
    EXPECT_EQ(Chosen(*Declared("Bare" + table.key), first), "");
  }
}

}  // namespace
