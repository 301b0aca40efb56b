/*
 * Checks how catalogue categories and details come out of JSON and behave once set in code. The
 * tests read small documents through ReadCategory and ReadDetail and compare what the getters
 * return: ids, kinds, titles and addresses. Several getters choose between two members or look a
 * text up, so the cases vary the order, letter case and absence of members. Titles depend on the
 * process-wide culture, which the fixture sets before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/categories/Category.h"
#include "editor/workspace/categories/Detail.h"
#include "platform/json/Json.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Exceptions.h"
#include "strings/AppResources.h"

using Lumiva::Editor::Categories::Category;
using Lumiva::Editor::Categories::CategoryBase;
using Lumiva::Editor::Categories::Detail;
using Lumiva::Editor::Categories::DetailType;
using LumivaPro::Editor::ToolType;

namespace {

class CatalogueModelsTest : public ::testing::Test {
 protected:
  // Titles are looked up in the default table.
  void SetUp() override { LocalizeRes::Resources::AppResources::Culture(std::string()); }
  void TearDown() override { LocalizeRes::Resources::AppResources::Culture(std::string()); }

  // Gives null both when the text cannot be read and when it reads as a null category, so callers
  // assert on the pointer before using it.
  static std::shared_ptr<Category> ReadCategory(const std::string& json) {
    auto read = Platform::Json::Deserialize<std::shared_ptr<Category>>(json);
    return read ? *read : nullptr;
  }
  static std::shared_ptr<Detail> ReadDetail(const std::string& json) {
    auto read = Platform::Json::Deserialize<std::shared_ptr<Detail>>(json);
    return read ? *read : nullptr;
  }
  // Collects the ids through the getter, which may give none; an absent id stays distinct from an
  // empty one.
  static std::vector<std::optional<std::string>> Ids(const Detail::List& details) {
    std::vector<std::optional<std::string>> ids;
    for (const auto& detail : *details) ids.push_back(detail->DetailId());
    return ids;
  }
};

}  // namespace

// The number counts only the items that lack an id. Here "a" becomes basic0 and "d", though fourth
// in the list, becomes basic1, because "b" and "c" bring their own.
TEST_F(CatalogueModelsTest, ItemsWithoutAnIdAreNumberedAfterTheCategoryWhateverTheDocumentOrder) {
  const std::string items =
      R"("items":[{"name":"a"},{"name":"b","detailId":"own"},{"name":"c","DetailUid":"uid"},{"name":"d"}])";
  const std::vector<std::optional<std::string>> expected = {"basic0", "own", "uid", "basic1"};
  // In the second document the category comes after its items, so their ids cannot be final at the
  // moment the items are read.
  for (const std::string& json : {R"({"category":"basic",)" + items + "}", "{" + items + R"(,"category":"basic"})"}) {
    auto category = ReadCategory(json);
    ASSERT_NE(category, nullptr) << json;
    EXPECT_EQ(category->category(), "basic");
    EXPECT_EQ(Ids(category->items()), expected) << json;
  }

  // Set in code, with no category: the numbers stand alone.
  Category plain;
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Detail>>>();
  list->Add(std::make_shared<Detail>());
  plain.items(list);
  EXPECT_EQ(Ids(plain.items()), (std::vector<std::optional<std::string>>{"0"}));
  // Null is a valid list: the setter must not try to number its items.
  plain.items(nullptr);
  EXPECT_EQ(plain.items(), nullptr);
}

// When several id members are present, detailId wins over DetailId wherever it stands in the
// document. Kinds are matched with their exact letter case, so "sticker" and "pattern" read as
// None and raise no error.
TEST_F(CatalogueModelsTest, DetailIdentifiersAndKindsReadAsTheirMembersSay) {
  struct Case {
    std::string json;
    std::optional<std::string> id;
    ToolType itemType;
    DetailType detailType;
  };
  // The second case shows that an empty detailId counts as absent and lets DetailUid through.
  const Case cases[] = {
      {R"({"DetailUid":"uid"})", "uid", ToolType::None, DetailType::None},
      {R"({"detailId":"","DetailUid":"uid"})", "uid", ToolType::None, DetailType::None},
      {R"({"DetailId":"upper","detailId":"lower"})", "lower", ToolType::None, DetailType::None},
      {R"({"detailId":"lower","DetailId":"upper"})", "lower", ToolType::None, DetailType::None},
      {R"({"DetailId":"upper"})", "upper", ToolType::None, DetailType::None},
      {R"({"itemType":"Sticker","detail_type":"Pattern"})", std::nullopt, ToolType::Sticker, DetailType::Pattern},
      {R"({"itemType":"sticker","detail_type":"pattern"})", std::nullopt, ToolType::None, DetailType::None},
      {R"({"itemType":"Canvas","detail_type":"MultyShape"})", std::nullopt, ToolType::Canvas, DetailType::MultyShape},
  };
  for (const auto& c : cases) {
    auto detail = ReadDetail(c.json);
    ASSERT_NE(detail, nullptr) << c.json;
    EXPECT_EQ(detail->DetailId(), c.id) << c.json;
    EXPECT_EQ(detail->ItemType(), c.itemType) << c.json;
    EXPECT_EQ(detail->DetailType(), c.detailType) << c.json;
  }
}

// The text member itemType outranks the numeric ItemType in either order; the number is used when
// it stands alone, as 4 for Sticker. Titles, icons and categories that are null or absent read as
// empty strings.
TEST_F(CatalogueModelsTest, CategoryKindsTitlesAndIconsFollowTheirGetters) {
  struct Case {
    std::string json;
    ToolType itemType;
    std::string title;
    std::string iconUrl;
    std::string category;
  };
  // The first title is a key and is shown as its text, "Cancel". "Custom patterns" names no key
  // and stays as written.
  const Case cases[] = {
      {R"({"itemType":"sticker","title":"gen_cancel"})", ToolType::None, "Cancel", "", ""},
      {R"({"itemType":"Sticker","title":"Custom patterns","icon_url":null,"category":null})", ToolType::Sticker,
       "Custom patterns", "", ""},
      {R"({"ItemType":7,"itemType":"Mask","title":"","icon_url":"ms-appx:///i.png"})", ToolType::Mask, "",
       "ms-appx:///i.png", ""},
      {R"({"itemType":"Mask","ItemType":4})", ToolType::Mask, "", "", ""},
      {R"({"ItemType":4,"title":null})", ToolType::Sticker, "", "", ""},
  };
  for (const auto& c : cases) {
    auto category = ReadCategory(c.json);
    ASSERT_NE(category, nullptr) << c.json;
    EXPECT_EQ(category->ItemType(), c.itemType) << c.json;
    EXPECT_EQ(category->title(), c.title) << c.json;
    EXPECT_EQ(category->icon_url(), c.iconUrl) << c.json;
    EXPECT_EQ(category->category(), c.category) << c.json;
  }

  // A detail's title looks its key up too; a text that names no key is shown as written.
  EXPECT_EQ(ReadDetail(R"({"title":"gen_ok"})")->title(), "OK");
  EXPECT_EQ(ReadDetail(R"({"title":"Plain words"})")->title(), "Plain words");
  EXPECT_EQ(Detail().title(), "");

  Category category;
  category.ItemType(ToolType::Canvas);
  // The setter stores the kind as its name in the text member, the same form the documents use.
  EXPECT_EQ(category.itemType, "Canvas");
  // A null list gives null here, whereas Detail::GetDetail throws for one.
  EXPECT_EQ(CategoryBase::GetCategoryByName(nullptr, "anything"), nullptr);
}

TEST_F(CatalogueModelsTest, AnEffectTextureEntryGivesItsKeyAndEachItemsAddressAndBlend) {
  auto entry = ReadDetail(R"({"title":"gen_none","items":[
      {"resource_url":"https://cdn.test/paper.png","blending":"multiply"},{"resource_url":"https://cdn.test/b.png"}]})");
  ASSERT_NE(entry, nullptr);
  // Read through the interface, since that is the view of a detail under test here: its raw title
  // key and a plain list of items.
  const std::shared_ptr<LumivaPro::Editor::IEffectTexture> texture = entry;
  EXPECT_EQ(texture->TitleKey(), "gen_none") << "the key, not its text";
  const auto items = texture->TextureItems();
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[0].resource_url, "https://cdn.test/paper.png");
  EXPECT_EQ(items[0].blending, "multiply");
  // A missing blending stays without a value, so it can be told from one that was written.
  EXPECT_EQ(items[1].blending, std::nullopt);
  // A detail without items gives an empty list, so a caller can loop over it without a check.
  EXPECT_TRUE(Detail().TextureItems().empty());
}

TEST_F(CatalogueModelsTest, GetDetailIgnoresLetterCaseAndRefusesANullList) {
  auto list = Platform::Json::Deserialize<Detail::List>(R"([{"name":"Grid"},{"name":"dots"},{"name":"DOTS"}])");
  // Both the outcome of the reading and the list it carries can be null, and the lines below
  // dereference both.
  ASSERT_TRUE(list && *list);
  EXPECT_EQ(Detail::GetDetail(*list, "gRID"), (**list)[0]);
  // "Dots" matches both "dots" and "DOTS" when case is ignored; the first in the list is the one
  // returned.
  EXPECT_EQ(Detail::GetDetail(*list, "Dots"), (**list)[1]);
  EXPECT_EQ(Detail::GetDetail(*list, "none"), nullptr);
  EXPECT_THROW(Detail::GetDetail(nullptr, "Grid"), Platform::Runtime::ArgumentNullException);
}

// Seven setters raise eight notifications: Children also announces ShortCardItems, straight after
// its own name, and the others announce only themselves.
TEST_F(CatalogueModelsTest, SettersRaiseTheirNotificationsInOrder) {
  auto category = std::make_shared<Category>();
  std::vector<std::string> raised;
  category->PropertyChanged().add(
      [&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { raised.push_back(args.PropertyName()); });
  // Passing null still raises the notifications, as it does for StickerHashtags below.
  category->Children(nullptr);
  category->title(std::string("t"));
  category->icon_url(std::string("i"));
  category->SearchItemBlock(true);
  category->SearchText(std::string("s"));
  category->CurrentHashTag(std::string("h"));
  category->StickerHashtags(nullptr);
  EXPECT_EQ(raised, (std::vector<std::string>{"Children", "ShortCardItems", "title", "icon_url", "SearchItemBlock",
                                              "SearchText", "CurrentHashTag", "StickerHashtags"}));
}
