/*
 * Checks the two collage explorers, the grid one and the template one, against a local HTTP server
 * and a made-up package folder. A test builds an explorer over a start resource, awaits
 * LoadAsync(), then reads CollageItems() or assigns a layout and looks at what the recording
 * handler kept. Where the remote grid list matters, CdnAt() and the server's answer have to be in
 * place before the load. Groups, log and unhandled errors live in the fixture, so a test that
 * counts them over several cases clears them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "editor/document/ResourceContext.h"
#include "platform/json/Document.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "tests/support/FileText.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

using Lumiva::ViewModels::ItemsExplorers::CollageExplorerBase;
using Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel;
using Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel;
using LumivaPro::Editor::CanvasSize;
using EditorStartedContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

constexpr const char kGridsPath[] = "/grids/47464290032319133553.json";
constexpr const char kPackagedGrids[] = R"([
  {"name": "Packed A", "category": "A",
   "items": [{"layout_name": "Grid", "paths": ["0,0 1,0 1,1 0,1"], "size": {"Width": 500, "Height": 400}}]},
  {"name": "Packed B", "category": "B", "items": []}
])";

// Adds to the explorer fixture a package folder with its own grid list, and a content network
// config that stays empty until a test calls CdnAt().
class CollageExplorersTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
    const std::string grids = kPackagedGrids;
    Lumiva::Testing::WriteBytes(package.Path() / "Assets" / "jsons" / "Categories" / "CollageGrids.json",
                                std::vector<std::uint8_t>(grids.begin(), grids.end()));
  }

  // Points the content network at `baseUrl`, the backend staying where it is.
  void CdnAt(const std::string& baseUrl) {
    // emplace() destroys the config of an earlier call before it builds the next. The address is
    // pasted into the JSON without escaping, so it must hold no quote or backslash, and unlike the
    // backend's it gets no slash at its end.
    cdn.emplace(folders.Local(),
                R"({"Backend": {"BaseUrl": ")" + server.BaseUrl() + R"(/"}, "Cdn": {"BaseUrl": ")" + baseUrl + R"("}})");
  }
  // A collage start: the white canvas, then `records` - 1 photos (the first of them with a file
  // when `withFile`).
  template <class TExplorer>
  std::shared_ptr<TExplorer> Explorer(std::size_t records = 2, bool withFile = true) {
    auto explorer = std::make_shared<TExplorer>();
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    for (std::size_t k = 0; k < records; ++k) {
      auto record = std::make_shared<EditorStartedContext>();
      // Only the record at index 1 can carry a file: with the defaults, record 0 is the canvas and
      // record 1 the photo, while a single record never gets one, whatever `withFile` says.
      if (k == 1 && withFile) {
        record->ItemVFile = TempFile("photo.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(40, 30),
                                                                         Platform::Imaging::ImageFormat::Png));
      }
      explorer->StartResource->ResourceItems.push_back(std::move(record));
    }
    return explorer;
  }
  static std::vector<std::string> Names(const CollageExplorerBase& explorer) {
    std::vector<std::string> names;
    for (const auto& category : explorer.CollageItems()->Items()) names.push_back(category->name.value_or("?"));
    return names;
  }
  // Picks `layout` and lets its flow end.
  void Pick(CollageExplorerBase& explorer, CollageExplorerBase::DetailPtr layout) {
    // Assigning only starts the flow; the recorded group, the cleared selection and an error can
    // be relied on only after the queue has run dry.
    explorer.SelectedItem(std::move(layout));
    Settle();
  }

  Lumiva::Testing::TempDirectory package;
  std::optional<Lumiva::Testing::LocalConfig> cdn;
};

}  // namespace

TEST_F(CollageExplorersTest, NewGridsComeFirstSizedForTheBoardThenThePackagedOnesKeepTheirOwn) {
  CdnAt(server.BaseUrl() + "/grids");
  Answer(kGridsPath, R"([{"layout_name": "Remote", "paths": ["0,0 1,0 1,1"], "size": {"Width": 5, "Height": 5}},
                         {"layout_name": "Other"}])");
  auto explorer = Explorer<CollageGridExplorerViewModel>();
  Await(explorer->LoadAsync());
  EXPECT_EQ(Names(*explorer), (std::vector<std::string>{"New Grids", "Packed A", "Packed B"}));
  const auto& remote = *explorer->CollageItems()->Items()[0]->Details;
  ASSERT_EQ(remote.size(), 2u);
  EXPECT_EQ(remote[0]->LayoutName, "Remote");
  // The 5 by 5 that the answer gives `Remote` is replaced, and `Other`, which came without a size,
  // gets the same 1024 by 1024.
  for (const auto& layout : remote) EXPECT_EQ(layout->ItemSize, CanvasSize(1024, 1024));
  EXPECT_EQ(explorer->CollageItems()->Items()[1]->Details->at(0)->ItemSize, CanvasSize(500, 400));
  EXPECT_EQ(server.CountRequests(kGridsPath), 1u);
  EXPECT_EQ(LogEntries(), 0u);
}

TEST_F(CollageExplorersTest, AGridListThatCannotBeHadIsLoggedOnceAndThePackagedGridsStillShow) {
  struct Case {
    const char* name;
    std::optional<std::string> cdnBase;  // none: the address is not set
    std::optional<std::string> body;     // none: not answered (404)
    std::size_t logged = 1;
  };
  const std::string here = server.BaseUrl() + "/grids";
  // The bad element row shows that the list is taken whole or not at all: the good layout `A`
  // before the 7 must not show up either. The too large row is 4194304 spaces and two brackets, so
  // 2 bytes over 4 MiB and otherwise a valid empty list.
  const Case cases[] = {
      {"a null body", here, std::string("null")},
      {"an object", here, std::string(R"({"layouts": []})")},
      {"a 404", here, std::nullopt},
      // The request pipeline notes a missing address once in the diagnostic trace, not in the log.
      {"an unset address", std::nullopt, std::string("[]"), 0},
      {"no server", std::string("http://127.0.0.1:1/grids"), std::string("[]")},
      {"a bad element", here, std::string(R"([{"layout_name": "A"}, 7])")},
      {"not JSON", here, std::string("<html>busy</html>")},
      // Over 4 MiB, however well formed.
      {"too large", here, "[" + std::string(4 * 1024 * 1024, ' ') + "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Work left over from the case before runs first, so that its log lines and errors are cleared
    // here and not counted for this case.
    Settle();
    log->records.clear();
    unhandled.clear();
    cdn.reset();
    if (c.cdnBase) CdnAt(*c.cdnBase);
    // The body is copied into the handler, as the server is a fixture member and outlives the
    // `cases` array.
    server.Handle("GET", kGridsPath, [body = c.body](const auto&, httplib::Response& reply) {
      if (body) {
        reply.set_content(*body, "application/json");
      } else {
        reply.status = 404;
      }
    });
    auto explorer = Explorer<CollageGridExplorerViewModel>();
    Await(explorer->LoadAsync());
    EXPECT_EQ(Names(*explorer), (std::vector<std::string>{"Packed A", "Packed B"}));
    EXPECT_EQ(LogEntries(), c.logged);
  }
}

TEST_F(CollageExplorersTest, AStartWithoutItsPhotoFailsTheLoadClearly) {
  struct Case {
    const char* name;
    std::size_t records;
    bool withFile;
  };
  // The photo file is expected in the second record. Each row takes it away differently: no second
  // record, no records at all, or a second record without a file.
  for (const Case& c : {Case{"one record", 1, true}, Case{"no records", 0, true}, Case{"no file", 2, false}}) {
    SCOPED_TRACE(c.name);
    auto grid = Explorer<CollageGridExplorerViewModel>(c.records, c.withFile);
    EXPECT_THROW(Await(grid->LoadAsync()), Platform::Runtime::InvalidOperationException);
    auto layouts = Explorer<CollageTemplateExplorerViewModel>(c.records, c.withFile);
    EXPECT_THROW(Await(layouts->LoadAsync()), Platform::Runtime::InvalidOperationException);
  }
  EXPECT_EQ(server.CountRequests(kGridsPath), 0u);
}

TEST_F(CollageExplorersTest, EveryAssignedLayoutIsHandedOverWithThePhotoTheSameOneAgainToo) {
  auto grid = Explorer<CollageGridExplorerViewModel>();
  auto layouts = Explorer<CollageTemplateExplorerViewModel>();
  Await(grid->LoadAsync());
  Await(layouts->LoadAsync());
  struct Case {
    const char* name;
    CollageExplorerBase* explorer;
    LumivaPro::Editor::ToolKind tool;
  };
  for (const Case& c : {Case{"grid", grid.get(), LumivaPro::Editor::ToolKind::CollageGridToolModel},
                        Case{"template", layouts.get(), LumivaPro::Editor::ToolKind::CollageTemplateToolModel}}) {
    SCOPED_TRACE(c.name);
    // Both explorers hand over to the same recording fixture, so the grid's groups would otherwise
    // be counted for the template explorer.
    groups.clear();
    auto layout = c.explorer->CollageItems()->Items()[0]->Details->at(0);
    Pick(*c.explorer, layout);
    // A setter that ignores an unchanged value would lose this second handover.
    Pick(*c.explorer, layout);
    // None is only stored.
    Pick(*c.explorer, nullptr);
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& group : groups) {
      ASSERT_EQ(group->ResourceItems.size(), 1u);
      const auto& record = *group->ResourceItems[0];
      EXPECT_EQ(record.CollageDetail, layout);
      EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Collage);
      // Compares pointers: the photo's own file object is passed on, not another one for the same
      // path.
      EXPECT_EQ(record.ItemVFile, c.explorer->StartResource->ResourceItems[1]->ItemVFile);
      EXPECT_EQ(record.Type, c.tool);
      EXPECT_FALSE(record.ResourceGroupId == Platform::Security::Guid());
    }
    EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[1]->ResourceItems[0]->ResourceGroupId);
    EXPECT_EQ(c.explorer->SelectedItem(), nullptr);
  }
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(CollageExplorersTest, AThrowingHandlerDismissesTheIndicatorAndReachesTheApplicationOnce) {
  // The handler reads this when it runs, and it keeps the group before it throws, which is why one
  // group is still counted below.
  handlerFailure = "The editor refused.";
  auto layouts = Explorer<CollageTemplateExplorerViewModel>();
  Await(layouts->LoadAsync());
  Pick(*layouts, layouts->CollageItems()->Items()[0]->Details->at(0));
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(unhandled.size(), 1u);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(layouts->SelectedItem(), nullptr);
}

TEST_F(CollageExplorersTest, TheSixteenTemplateLayoutsAreDeliveredAsStoredInTheirCategories) {
  const auto fixture = Platform::Json::Document::Parse(
      Lumiva::Testing::ReadText(Lumiva::Testing::SourcePath("tests/catalogues/fixtures/explorers/collage_template_layouts.json")));
  // Reads one named array of cell strings from the fixture. It uses EXPECT, as ASSERT needs a
  // function returning void, and the `node &&` test ends the loop at once when the name is
  // missing.
  auto cellsOf = [&](const std::string& name) {
    std::vector<std::string> cells;
    const auto node = fixture.Root().Find(name);
    EXPECT_TRUE(node.has_value()) << name;
    for (std::size_t k = 0; node && k < node->Size(); ++k) cells.push_back(node->At(k).GetString());
    return cells;
  };
  auto layouts = Explorer<CollageTemplateExplorerViewModel>();
  std::vector<std::string> raised;
  layouts->PropertyChanged().add([&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
    raised.push_back(args.PropertyName());
  });
  Await(layouts->LoadAsync());
  EXPECT_EQ(raised, (std::vector<std::string>{"CollageItems"}));
  struct Expected {
    const char* name;
    const char* layoutName;
    std::vector<std::string> tables;
  };
  // The tables stand in delivery order, which for `Broken` is not sorted by cell count; 4, 6 and 6
  // of them make the sixteen.
  const Expected expected[] = {
      {"win_broken", "Broken", {"Broken6", "Broken9", "Broken5", "Broken3"}},
      {"effect_param_horizontal", "Horizontal",
       {"Horizontal12", "Horizontal11", "Horizontal10", "Horizontal9", "Horizontal8", "Horizontal7"}},
      {"effect_param_vertical", "Vertical",
       {"Vertical12", "Vertical11", "Vertical10", "Vertical9", "Vertical8", "Vertical7"}},
  };
  const auto& categories = layouts->CollageItems()->Items();
  ASSERT_EQ(categories.size(), 3u);
  for (std::size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(expected[c].name);
    EXPECT_EQ(categories[c]->name, expected[c].name);
    const auto& details = *categories[c]->Details;
    ASSERT_EQ(details.size(), expected[c].tables.size());
    for (std::size_t k = 0; k < details.size(); ++k) {
      const auto& table = expected[c].tables[k];
      SCOPED_TRACE(table);
      const auto cells = cellsOf(table);
      EXPECT_EQ(details[k]->Paths, cells);
      // The digits in a table's name are its cell count: `Horizontal12` gives `12`, so its array
      // must have 12 entries. This checks the fixture itself, while the line above checks the
      // explorer.
      EXPECT_EQ(std::to_string(cells.size()), table.substr(table.find_first_of("0123456789")));
      EXPECT_EQ(details[k]->LayoutName, expected[c].layoutName);
      // Nothing else is set.
      EXPECT_EQ(details[k]->CellCount, 0);
      EXPECT_FALSE(details[k]->Controls.has_value());
      EXPECT_FALSE(details[k]->Shapes.has_value());
      EXPECT_FALSE(details[k]->ItemSize.has_value());
      EXPECT_FALSE(details[k]->Visibility.has_value());
      EXPECT_EQ(details[k]->Width, 0.0F);
      EXPECT_EQ(details[k]->Ratio, 0.0F);
    }
  }
  // The stored flaws stay.
  EXPECT_EQ(layouts->Horizontal7[4], "0,0.652, 0,0.72 1,0.72 1,0.652");
  // The corner `1,0.72` stands here twice and must stay so, since the text is compared character
  // by character; in `Horizontal7` above it is the extra comma after the first point.
  EXPECT_EQ(layouts->Horizontal8[4], "0,0.601 0,0.72 1,0.72 1,0.72 1,0.601");
}
