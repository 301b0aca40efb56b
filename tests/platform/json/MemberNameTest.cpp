/*
 * Checks how JSON objects are read into and written from records whose members are listed in a
 * JsonMembers table that matches by member name. Person's table pulls in Reply's through Base, and
 * Reply holds a Paging by shared pointer, so one document covers inheritance and nesting together.
 * The tables are function-local statics, built on first use and then shared by later reads and
 * writes. The tests cover key matching, nulls, exclusion, the path reported on a failure, and
 * filling a record that already exists.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

using namespace Platform::Json;

namespace {
struct Paging {
  std::optional<std::string> next_page;
  static const Members<Paging>& JsonMembers();
};

// A reply envelope: a reference type whose members are matched by name ignoring case.
class Reply : public Platform::Runtime::Object {
 public:
  std::optional<std::string> reason;
  std::optional<std::string> message;
  std::optional<std::string> status;
  std::shared_ptr<Paging> metadata;
  // Computed from status and therefore registered as read-only. The comparison is exact, and an
  // unset status gives false because an empty optional never equals a string.
  bool IsSucsses() const { return status == "success"; }
  static const Members<Reply>& JsonMembers();
};

class Person : public Reply {
 public:
  std::optional<std::string> id;
  std::optional<bool> is_verified;
  std::int32_t Photos_count = 0;
  std::string key;
  std::vector<std::string> interests;
  std::int32_t streams_count = 0;
  // Clamps only on the way out: a stored -2 reads as 0 here while the field still holds -2. The
  // setter stores negatives unchanged.
  std::int32_t Streams_count() const { return streams_count < 0 ? 0 : streams_count; }
  void Streams_count(std::int32_t value) { streams_count = value; }
  // A default other than zero lets the tests tell a member that was left alone from one that was
  // set to zero.
  std::int32_t likes_count = 12;
  static const Members<Person>& JsonMembers();
};

const Members<Paging>& Paging::JsonMembers() {
  static const auto members = Members<Paging>(Policy::MemberName).Field("next_page", &Paging::next_page);
  return members;
}

const Members<Reply>& Reply::JsonMembers() {
  static const auto members = Members<Reply>(Policy::MemberName)
                                  .Field("reason", &Reply::reason)
                                  .Field("message", &Reply::message)
                                  .Field("status", &Reply::status)
                                  .ReadOnly("IsSucsses", &Reply::IsSucsses)
                                  .Field("metadata", &Reply::metadata);
  return members;
}

const Members<Person>& Person::JsonMembers() {
  // Registration order is also output order, base members first, and the round-trip test compares
  // against it literally. The key is the string given here, so Photos_count is written as
  // "photos_count".
  static const auto members = Members<Person>(Policy::MemberName)
                                  .Base<Reply>()
                                  .Field("id", &Person::id)
                                  .Field("is_verified", &Person::is_verified)
                                  .Field("photos_count", &Person::Photos_count)
                                  .Field("key", &Person::key)
                                  .Field("interests", &Person::interests)
                                  .Field("streams_count", &Person::streams_count)
                                  .Property("Streams_count", &Person::Streams_count, &Person::Streams_count)
                                  .Field("likes_count", &Person::likes_count);
  return members;
}
}  // namespace

TEST(MemberNameTest, NamesMatchIgnoringCaseUnknownKeysAreSkippedMissingOnesKeepDefaults) {
  // The text opens with a UTF-8 byte order mark, which the reader has to step over before the
  // first brace.
  auto person = Deserialize<std::shared_ptr<Person>>(
      "\xEF\xBB\xBF"
      R"({"STATUS":"success","Id":"u1","Is_Verified":true,"Photos_Count":4,"KEY":"k","unknown":{"deep":[1,2]},)"
      R"("Interests":["a","b"],"metadata":{"Next_Page":"https://x/2"}})");
  ASSERT_TRUE(person.has_value());
  const Person& p = **person;
  EXPECT_TRUE(p.IsSucsses());
  EXPECT_EQ(p.id, "u1");
  EXPECT_EQ(p.is_verified, true);
  EXPECT_EQ(p.Photos_count, 4);
  EXPECT_EQ(p.key, "k");
  EXPECT_EQ(p.interests, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(p.metadata);
  EXPECT_EQ(p.metadata->next_page, "https://x/2");
  EXPECT_EQ(p.reason, std::nullopt);
  EXPECT_EQ(p.likes_count, 12);
}

TEST(MemberNameTest, AnExactMatchWinsOverACaseInsensitiveOne) {
  // "streams_count" is the raw field; "Streams_count" the property that clamps when read.
  struct Case {
    const char* json;
    std::int32_t field;
  };
  // The first two rows differ in the case of one letter and have to find a member by exact
  // spelling. The third matches neither spelling exactly, so it relies on the match that ignores
  // case; both candidates store -3 unclamped, so the row holds whichever is chosen.
  for (auto c : {Case{R"({"streams_count":-5})", -5}, Case{R"({"Streams_count":7})", 7},
                 Case{R"({"STREAMS_COUNT":-3})", -3}}) {
    auto person = Deserialize<Person>(c.json);
    ASSERT_TRUE(person.has_value());
    EXPECT_EQ(person->streams_count, c.field) << c.json;
  }
}

TEST(MemberNameTest, RoundTripsAndLeavesOutExcludedMembers) {
  Person person;
  person.status = "success";
  person.id = "u/1";
  person.key = "secret";
  person.interests = {"x"};
  person.streams_count = -2;
  person.metadata = std::make_shared<Paging>();

  // Exclusion goes by the written key and applies to this call only; the last check of the test
  // serializes without it and finds the key again. Unset optionals are written as null, not left
  // out.
  std::string text = Serialize(person, {.exclude = {"key"}});
  EXPECT_EQ(text,
            R"({"reason":null,"message":null,"status":"success","IsSucsses":true,"metadata":{"next_page":null},)"
            R"("id":"u/1","is_verified":null,"photos_count":0,"interests":["x"],"streams_count":-2,)"
            R"("Streams_count":0,"likes_count":12})");
  // The text includes IsSucsses, which has no setter, so this also shows that a read-only key in
  // the input does not make the read fail.
  auto back = Deserialize<Person>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->id, "u/1");
  EXPECT_EQ(back->key, "");
  // Members apply in document order: the clamped property comes after the raw field.
  EXPECT_EQ(back->streams_count, 0);
  EXPECT_NE(Serialize(person).find(R"("key":"secret")"), std::string::npos);
}

TEST(MemberNameTest, NullKeepsNumbersAndEmptiesTheRest) {
  // A plain integer has no empty state, so null leaves likes_count at 12. The optionals, the
  // string, the vector and the pointer do have one and end up in it.
  auto person = Deserialize<Person>(
      R"({"likes_count":null,"is_verified":null,"id":null,"key":null,"interests":null,"metadata":null})");
  ASSERT_TRUE(person.has_value());
  EXPECT_EQ(person->likes_count, 12);
  EXPECT_EQ(person->is_verified, std::nullopt);
  EXPECT_EQ(person->id, std::nullopt);
  EXPECT_EQ(person->key, "");
  EXPECT_TRUE(person->interests.empty());
  EXPECT_EQ(person->metadata, nullptr);
}

TEST(MemberNameTest, AValueThatDoesNotFitFailsTheWholeRecord) {
  // Each row pairs a document with the path the exception must report. Nested names are joined by
  // a dot and array elements carry a zero-based index, so the 2 in ["a",2] is reported as
  // interests[1]. A quoted "4" is not converted to a number.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"id":"u1","photos_count":"4"})", "photos_count"},
      {R"({"metadata":{"next_page":5}})", "metadata.next_page"},
      {R"({"interests":["a",2]})", "interests[1]"},
      {R"({"is_verified":"yes"})", "is_verified"},
      {R"({"metadata":[]})", "metadata"},
  };
  for (auto [json, path] : cases) {
    try {
      Deserialize<Person>(json);
      ADD_FAILURE() << json << " was read";
    } catch (const JsonException& error) {
      EXPECT_EQ(error.Path(), path) << json;
    }
  }
  EXPECT_THROW(Deserialize<Person>("[]"), JsonException);
  EXPECT_THROW(Deserialize<Person>("not json"), JsonException);
  // Empty text and a literal null mean "no value" and give an empty result, while a root of the
  // wrong kind or malformed text throws.
  EXPECT_EQ(Deserialize<Person>(""), std::nullopt);
  EXPECT_EQ(Deserialize<Person>("null"), std::nullopt);
}

TEST(MemberNameTest, PopulateFillsAnExistingRecord) {
  Person person;
  // Moved away from the default of 12, so that a Populate which reset the record before filling it
  // would be noticed.
  person.likes_count = 1;
  EXPECT_TRUE(Populate(R"({"id":"u2"})", person));
  EXPECT_EQ(person.id, "u2");
  EXPECT_EQ(person.likes_count, 1);
  // Blank text is reported as false and leaves the values of the previous call in place.
  EXPECT_FALSE(Populate("  ", person));
  EXPECT_EQ(person.id, "u2");
}
