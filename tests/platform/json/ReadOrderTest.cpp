/*
 * Checks the order in which members are applied to a record, which matters as soon as setters have
 * side effects or two keys feed one value. Shape and Square ask for ordinal key order, while Plain
 * does not. Their setters append to a log instead of storing, so comparing the log with an
 * expected list shows the sequence. Square inherits Shape's log, which puts base and derived calls
 * into one list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"

using namespace Platform::Json;

namespace {

// Every setter appends what it was given, so the log shows the order in which members applied.
struct Shape {
  std::vector<std::string> log;
  void Name(std::string value) { log.push_back("name=" + value); }
  // Property takes a getter along with the setter, so one is supplied; what the tests look at is
  // the log.
  std::string Name() const { return ""; }
  void Title(std::string value) { log.push_back("title=" + value); }
  std::string Title() const { return ""; }
  static const Members<Shape>& JsonMembers();
};

struct Square : Shape {
  void Items(std::string value) { log.push_back("items=" + value); }
  std::string Items() const { return ""; }
  void Category(std::string value) { log.push_back("category=" + value); }
  std::string Category() const { return ""; }
  // Two keys of one value: the later key in ordinal order wins.
  void UpperId(std::string value) { log.push_back("Id=" + value); }
  std::string UpperId() const { return ""; }
  void LowerId(std::string value) { log.push_back("id=" + value); }
  std::string LowerId() const { return ""; }
  static const Members<Square>& JsonMembers();
};

const Members<Shape>& Shape::JsonMembers() {
  // Listed as title before name, the reverse of ordinal order, so the order seen in the log has to
  // come from ReadIn and not from this table.
  static const auto members = Members<Shape>(Policy::DataMembers)
                                  .ReadIn(ReadOrder::OrdinalKeys)
                                  .Property("title", &Shape::Title, &Shape::Title)
                                  .Property("name", &Shape::Name, &Shape::Name);
  return members;
}

const Members<Square>& Square::JsonMembers() {
  // Ordinal order compares character codes, so capitals precede small letters: "Id" starts with
  // 73, "category" with 99, and "id" and "items" both with 105, where 'd' (100) then comes before
  // 't' (116). "Id" and "id" have separate setters and must not be confused.
  static const auto members = Members<Square>(Policy::DataMembers)
                                  .ReadIn(ReadOrder::OrdinalKeys)
                                  .Base<Shape>()
                                  .Property("items", &Square::Items, &Square::Items)
                                  .Property("id", &Square::LowerId, &Square::LowerId)
                                  .Property("category", &Square::Category, &Square::Category)
                                  .Property("Id", &Square::UpperId, &Square::UpperId);
  return members;
}

// The same members, read as the document lists them.
struct Plain {
  std::vector<std::string> log;
  void B(std::string value) { log.push_back("b=" + value); }
  std::string B() const { return ""; }
  void A(std::string value) { log.push_back("a=" + value); }
  std::string A() const { return ""; }
  static const Members<Plain>& JsonMembers() {
    static const auto members =
        Members<Plain>(Policy::DataMembers).Property("b", &Plain::B, &Plain::B).Property("a", &Plain::A, &Plain::A);
    return members;
  }
};

}  // namespace

TEST(ReadOrderTest, OrdinalKeysApplyBaseMembersFirstThenEachRecordsKeysInOrdinalOrder) {
  // The base's "name" and "title" lead although "Id" and "category" would sort before them:
  // sorting happens within each record, not across the hierarchy.
  const std::vector<std::string> expected = {"name=n", "title=t", "Id=U", "category=c", "id=l", "items=i"};
  for (const std::string& document : {
           std::string(R"({"items":"i","id":"l","Id":"U","category":"c","title":"t","name":"n"})"),
           std::string(R"({"name":"n","title":"t","Id":"U","category":"c","id":"l","items":"i"})"),
           std::string(R"({"category":"c","unknown":1,"items":"i","title":"t","id":"l","name":"n","Id":"U"})"),
       }) {
    auto read = Deserialize<Square>(document);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->log, expected) << document;
  }
  // A key given twice keeps the document's last value, as in document order.
  auto twice = Deserialize<Square>(R"({"items":"1","name":"n","items":"2"})");
  EXPECT_EQ(twice->log, (std::vector<std::string>{"name=n", "items=2"}));
}

TEST(ReadOrderTest, RecordsWithoutTheOptionKeepDocumentOrder) {
  // Plain registers b before a. The first document contradicts that order and the second
  // contradicts ordinal order, so only document order satisfies both.
  EXPECT_EQ(Deserialize<Plain>(R"({"a":"1","b":"2"})")->log, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(Deserialize<Plain>(R"({"b":"2","a":"1"})")->log, (std::vector<std::string>{"b=2", "a=1"}));
}
