/*
 * Checks the exact JSON text that JsonCreator builds for events, for the header sent with them and
 * for crash reports, and the timestamps that DateTimeUtils reads from the clock. Event parameters
 * first become an item string, and lists of such strings are then placed unchanged into an
 * analytics batch or a crash report. The fixture holds the time, time zone and environment still,
 * so whole strings can be compared. It also installs a LogService, because a header step that
 * fails leaves no trace in the returned text, only a crash row that CrashRows counts.
 */
#include "analytics/Common/JsonCreator.h"

#include <gtest/gtest.h>

#include <chrono>

#include "analytics/Common/DateTimeUtils.h"
#include "analytics/Services/LogService.h"
#include "platform/json/Document.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

using LumivaPro::Analytics::Common::AnalyticsData;
using LumivaPro::Analytics::Common::DateTimeUtils;
using LumivaPro::Analytics::Common::ExceptionData;
using LumivaPro::Analytics::Common::JsonCreator;
using LumivaPro::Analytics::Services::EventParameters;
using LumivaPro::Analytics::Services::LogService;
using Platform::Runtime::PlatformKind;

namespace {

// The timestamp goes in as text and comes out as a bare number, while the sid, also all digits,
// keeps its quotes because it is a parameter value.
constexpr const char* kItem =
    R"({"event_type":"home_click_pc","timestamp":1700000000123,"data":{"sid":"1700000000","item_name":"collage"}})";

class JsonCreatorTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The time zone is set before a test makes its JsonCreator, since making one is what reads it.
  // The clock stands at ...456 while the worked item carries ...123, so an expected string shows
  // which of the two times was used.
  void SetUp() override {
    DispatcherTest::SetUp();
    folders.SetEnvironment("TZ", "Europe/Berlin");
    SetUtcMs(1700000000456);
    // Failures of the guarded header steps become crash rows of this store.
    store = std::make_shared<LogService>("Data Source=Database/logger.db", environment);
    // The store opens its file only when first used, so the folder may be made after the store but
    // must exist before a row is written or read.
    std::filesystem::create_directories(folders.Local() / "Database");
    Lumiva::Testing::InstallLogService(store);
  }

  void SetUtcMs(std::int64_t ms) { clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))); }

  std::size_t CrashRows() { return Await(store->GetCrashesAsync()).size(); }

  // The session id "s" is a required field of the data but does not appear in the item; a batch
  // names its session once, in the header.
  static std::string Item(std::optional<EventParameters> data) {
    return JsonCreator::ConvertEventToJson(AnalyticsData{std::move(data), "e", "s", "17"});
  }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FixedAnalyticsEnvironment> environment =
      std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>();
  std::shared_ptr<LogService> store;
};

TEST_F(JsonCreatorTest, TheWorkedExamplesComeOutByteForByte) {
  JsonCreator creator(environment);
  const std::string item = JsonCreator::ConvertEventToJson(
      AnalyticsData{EventParameters{{"sid", "1700000000"}, {"item_name", "collage"}}, "home_click_pc",
                    "1700000000000_wsx64-00000000-0000-0000-0000-000000000000", "1700000000123"});
  EXPECT_EQ(item, kItem);

  // The item is embedded as it stands, without being quoted or escaped again. The session id is
  // the caller's argument and appears only in the header.
  EXPECT_EQ(creator.CreateAnalyticsJson({item}, "1700000000000_wsx64-00000000-0000-0000-0000-000000000000"),
            R"([{"attributes":[{"name":"platform","type":"$overwrite","value":"windows"}],"events":[{"event_type":"home_click_pc","timestamp":1700000000123,"data":{"sid":"1700000000","item_name":"collage"}}],"header":{"market":"microsoft_store","platform":"windows","app":"com.lumiva.winpro","device_id":"wsx64-00000000-0000-0000-0000-000000000000","timezone":"Europe/Berlin","country_code":"DE","language_code":"de","session_id":"1700000000000_wsx64-00000000-0000-0000-0000-000000000000","version":"1.2.0.0","v":"1.4"}}])");

  // Both times appear here: the report takes ...456 from the clock and the item inside it keeps
  // its own ...123. An empty session id is still written as an empty text, not left out.
  EXPECT_EQ(creator.CreateCrashlyticsData(ExceptionData{"…", "…", true, "…"}, {item}, ""),
            R"({"app_name":"com.lumiva.winpro","app_package":"com.lumiva.winpro","app_type":"photo","app_version":"42","app_version_name":"1.2.0.0","session_id":"","available_disk_space":0,"available_memory":0,"total_memory":0,"exception":"…","is_handled":true,"language_code":"de","platform":"windows","message":"…","stacktrace":"…","timestamp":1700000000456,"last_events":[{"event_type":"home_click_pc","timestamp":1700000000123,"data":{"sid":"1700000000","item_name":"collage"}}],"device_id":"wsx64-00000000-0000-0000-0000-000000000000","custom_params":[{"name":"is_touch_available","value":"false"}],"is_touch_available":false})");
  EXPECT_EQ(CrashRows(), 0u);
}

// At the top level a null parameter is dropped with its comma, numbers and booleans stay bare, and
// a text becomes an array only if it parses as one: "[1,2]" does, "[1,]" stays a quoted text.
// Bytes that are not valid UTF-8 are each replaced by U+FFFD, so the two-byte overlong form gives
// two of them and the four-byte value past the range gives four. A nested dictionary follows other
// rules: its null becomes an empty text and its 3 becomes "3".
TEST_F(JsonCreatorTest, EventDataFollowsTheValueRules) {
  EventParameters nested{{"Name", "Ab"}, {"On", true}, {"Off", false}, {"Gone", nullptr}, {"N", 3}};
  struct Case {
    const char* name;
    std::optional<EventParameters> data;
    std::string expected;
  };
  const Case cases[] = {
      {"no data", std::nullopt, "{}"},
      {"empty data", EventParameters{}, "{}"},
      {"the only value null", EventParameters{{"source", nullptr}}, "{}"},
      {"a null between texts", EventParameters{{"a", "x"}, {"b", nullptr}, {"c", "y"}}, R"({"a":"x","c":"y"})"},
      {"an array text", EventParameters{{"a", "[1,2]"}}, R"({"a":[1,2]})"},
      {"an unclosed array text", EventParameters{{"a", "[1,2"}}, R"({"a":"[1,2"})"},
      {"brackets around no array", EventParameters{{"a", "[abc]"}, {"b", "[1,]"}}, R"({"a":"[abc]","b":"[1,]"})"},
      {"a boolean", EventParameters{{"source", "Home"}, {"flag", true}}, R"({"source":"Home","flag":true})"},
      {"numbers", EventParameters{{"i", 7}, {"l", std::int64_t{-12}}, {"d", 2.5}}, R"({"i":7,"l":-12,"d":2.5})"},
      {"escapes", EventParameters{{"q\"k", "a\"b\\c\nd\re\tf\x01g\bh/é"}},
       R"({"q\"k":"a\"b\\c\nd\re\tf\u0001g\u0008h/é"})"},
      {"a byte that is not UTF-8", EventParameters{{"a", "x\xFFy"}}, "{\"a\":\"x\xEF\xBF\xBDy\"}"},
      {"an overlong form, a surrogate and a value past U+10FFFF",
       EventParameters{{"a", "\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80"}},
       "{\"a\":\""
       "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
      {"a nested dictionary", EventParameters{{"info", nested}},
       R"({"info":{"name": "ab","on": true,"off": false,"gone": "","n": "3"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = Item(c.data);
    EXPECT_EQ(item, R"({"event_type":"e","timestamp":17,"data":)" + c.expected + "}");
    JsonCreator creator(environment);
    // Passing the item twice also covers the separator between events; the parser then confirms
    // that the whole batch is valid JSON, whatever the value was.
    EXPECT_NO_THROW(Platform::Json::Document::Parse(creator.CreateAnalyticsJson({item, item}, "s")));
  }
}

// Keys and values are both lower-cased, beyond ASCII too, as Ä becomes ä. The escape of the quote
// survives it. Unlike the event data around it, this form has a space after each colon.
TEST_F(JsonCreatorTest, TheNestedObjectIsLowerCasedWhole) {
  EXPECT_EQ(JsonCreator::ConvertDictionaryToStringJson({{"Name", "ÄB"}, {"X", "Q\"R"}}), R"({"name": "äb","x": "q\"r"})");
  EXPECT_EQ(JsonCreator::ConvertDictionaryToStringJson({}), "{}");
}

// The advertising id sits between platform and app, and the user id between app and device id.
// Each is present only when it has a value.
TEST_F(JsonCreatorTest, TheHeaderOrdersItsOptionalMembers) {
  environment->advertisingId = "AD-1";
  environment->userId = "u-7";
  JsonCreator creator(environment);
  EXPECT_EQ(creator.CreateAnalyticsHeaderJson("sid"),
            R"("header":{"market":"microsoft_store","platform":"windows","advertising_id":"AD-1","app":"com.lumiva.winpro","user_id":"u-7","device_id":"wsx64-00000000-0000-0000-0000-000000000000","timezone":"Europe/Berlin","country_code":"DE","language_code":"de","session_id":"sid","version":"1.2.0.0","v":"1.4"})");

  environment->advertisingId = "";
  environment->platform = PlatformKind::WindowsPhone;
  // The 79 characters end inside the app name, just far enough to show that an empty advertising
  // id leaves no member between platform and app. The creator is the same one as before, so the
  // environment is read at each call.
  EXPECT_EQ(creator.CreateAnalyticsHeaderJson("sid").substr(0, 79),
            R"("header":{"market":"microsoft_phone","platform":"windows_store","app":"com.lumi)");
  EXPECT_EQ(CrashRows(), 0u);
}

// A failing step costs only its own members; the rest of the header is still written and the
// commas stay right.
TEST_F(JsonCreatorTest, AHeaderStepThatFailsIsLoggedAndLeftOut) {
  JsonCreator creator(environment);
  environment->deviceId.reset();
  EXPECT_EQ(creator.CreateAnalyticsHeaderJson("s"),
            R"("header":{"market":"microsoft_store","platform":"windows","app":"com.lumiva.winpro","timezone":"Europe/Berlin","country_code":"DE","language_code":"de","session_id":"s","version":"1.2.0.0","v":"1.4"})");
  EXPECT_EQ(CrashRows(), 1u);

  environment->deviceId = "d";
  // Country and language are lost together but add a single crash row, taking the count from 1 to
  // 2, so they belong to one guarded step.
  environment->failCountry = true;
  EXPECT_EQ(creator.CreateAnalyticsHeaderJson("s"),
            R"("header":{"market":"microsoft_store","platform":"windows","app":"com.lumiva.winpro","device_id":"d","timezone":"Europe/Berlin","session_id":"s","version":"1.2.0.0","v":"1.4"})");
  EXPECT_EQ(CrashRows(), 2u);
}

// Crash reports treat missing values differently from the header: a missing device id becomes an
// empty text, and a missing exception or stack trace becomes null. The platform name differs as
// well, windows_phone here against windows_store in the header.
TEST_F(JsonCreatorTest, TheCrashReportPreparesItsTexts) {
  environment->userId = "u-7";
  environment->deviceId.reset();
  environment->touch = true;
  environment->platform = PlatformKind::WindowsPhone;
  JsonCreator creator(environment);
  // Line breaks in the message are escaped once and parse back to line breaks. Those in the stack
  // trace are escaped twice, so a parser gives back a backslash and a letter instead.
  const std::string report =
      creator.CreateCrashlyticsData(ExceptionData{std::nullopt, "x\ny", false, "a\nb\r\nc"}, {"{\"a\":1}", "{\"b\":2}"}, "sid");
  for (const char* piece : {R"("session_id":"sid")", R"("exception":null,"is_handled":false)",
                            R"("platform":"windows_phone","message":"x\ny","stacktrace":"a\\nb\\r\\nc")",
                            R"("timestamp":1700000000456,"user_id":"u-7","last_events":[{"a":1}, {"b":2}],"device_id":"")",
                            R"("custom_params":[{"name":"is_touch_available","value":"true"}],"is_touch_available":true})"})
    EXPECT_NE(report.find(piece), std::string::npos) << piece << "\nin " << report;
  EXPECT_NO_THROW(Platform::Json::Document::Parse(report));

  // With no events the last_events member is left out altogether instead of being an empty array.
  const std::string bare = creator.CreateCrashlyticsData(ExceptionData{"E", "m", true, std::nullopt}, {}, "");
  EXPECT_NE(bare.find(R"("stacktrace":null,"timestamp":1700000000456,"user_id":"u-7","device_id":"")"), std::string::npos) << bare;
}

// The zone is shared by all creators and refreshed by the constructor, not by TimeZone(). Changing
// TZ alone therefore has no effect, and making the second creator also changes what the first one
// writes.
TEST_F(JsonCreatorTest, EveryWriterReadsTheTimeZoneAgain) {
  JsonCreator first(environment);
  EXPECT_EQ(JsonCreator::TimeZone(), "Europe/Berlin");
  folders.SetEnvironment("TZ", "Asia/Tokyo");
  EXPECT_EQ(JsonCreator::TimeZone(), "Europe/Berlin");
  JsonCreator second(environment);
  EXPECT_NE(first.CreateAnalyticsHeaderJson("s").find(R"("timezone":"Asia/Tokyo")"), std::string::npos);
}

// Exact halves go to the even second, so 1.5 s and 2.5 s both give 2, while 2.6 s gives 3. At
// 1.9999 s the two functions part: the seconds round up to 2, but 1999.9 ms is cut to 1999.
TEST_F(JsonCreatorTest, SecondsRoundHalfToEvenAndMillisecondsAreCut) {
  using namespace std::chrono;
  struct Case {
    nanoseconds sinceEpoch;
    const char* seconds;
    const char* milliseconds;
  };
  const Case cases[] = {
      {milliseconds(1500), "2", "1500"},           {milliseconds(2500), "2", "2500"},
      {milliseconds(2600), "3", "2600"},           {nanoseconds(1999900000), "2", "1999"},
      {milliseconds(2499), "2", "2499"},           {milliseconds(1700000001500), "1700000002", "1700000001500"},
      {milliseconds(1700000000500), "1700000000", "1700000000500"},
  };
  for (const auto& c : cases) {
    // The cast is needed because the tick of system_clock differs between platforms and may be
    // coarser than a nanosecond. The finest case, 1999900000 ns, is a whole number of microseconds
    // and so survives a microsecond clock.
    clock->SetUtcNow(system_clock::time_point(duration_cast<system_clock::duration>(c.sinceEpoch)));
    EXPECT_EQ(DateTimeUtils::GetTimestamp(), c.seconds) << c.sinceEpoch.count();
    EXPECT_EQ(DateTimeUtils::GetTimestampMs(), c.milliseconds) << c.sinceEpoch.count();
  }
}

}  // namespace
