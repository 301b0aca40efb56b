/*
 * Checks that request bodies and their headers come out as exact bytes. Header fields refuse text
 * that could break a header line, form pairs are percent-encoded, and a multipart body frames
 * other contents as its parts, writing each part's own Content-Type into the output. Bodies are
 * compared whole, so a changed header order or line ending fails here.
 */
#include "platform/net/HttpContent.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

using namespace Platform::Net;

TEST(HttpContentTest, HeaderValuesCannotCarryLineBreaks) {
  HttpHeaders headers;
  // The length 3 is needed because a plain C string would end at the zero byte, leaving a harmless
  // "a".
  for (std::string bad : {std::string("a\r\nX-Evil: 1"), std::string("a\nb"), std::string("a\0b", 3)})
    EXPECT_THROW(headers.Add("x-test", bad), Platform::Runtime::ArgumentException);
  EXPECT_THROW(headers.Add("bad name", "v"), Platform::Runtime::ArgumentException);
  EXPECT_THROW(headers.Add("", "v"), Platform::Runtime::ArgumentException);
  headers.Add("X-Test", "1");
  // Set replaces the value that Add stored under another casing, so one field remains.
  headers.Set("x-test", "2");
  EXPECT_EQ(headers.Fields().size(), 1u);
  EXPECT_EQ(headers.TryGetValue("X-TEST"), "2");
  // Letters that a Turkish locale does not pair ("I" and "i") still match.
  headers.Add("Authorization", "Bearer t");
  EXPECT_EQ(headers.TryGetValue("AUTHORIZATION"), "Bearer t");
  EXPECT_EQ(headers.TryGetValue("authorization"), "Bearer t");
}

TEST(HttpContentTest, FormEncoding) {
  FormUrlEncodedContent form({{"q", "a b"}, {"x", "1&2"}, {"u", "é*(~)"}, {"empty", ""}});
  EXPECT_EQ(form.Bytes(), "q=a+b&x=1%262&u=%C3%A9%2A%28~%29&empty=");
  EXPECT_EQ(form.Headers().TryGetValue("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(StringContent("{}", "application/json").Headers().TryGetValue("Content-Type"),
            "application/json; charset=utf-8");
}

TEST(HttpContentTest, MultipartLayout) {
  MultipartFormDataContent multipart("b0undary");
  // Callers pass names with their quotes on; the output below shows no second pair added.
  multipart.Add(std::make_shared<StringContent>("v1"), "\"text\"");
  // These two bytes are not valid UTF-8, so the case also shows that a part is copied unconverted.
  auto image = std::make_shared<ByteArrayContent>(std::string("\xff\xd8", 2));
  image->Headers().Add("Content-Type", "image/jpeg");
  multipart.Add(image, "\"file\"", "\"a.jpg\"");
  EXPECT_EQ(multipart.Headers().TryGetValue("Content-Type"), "multipart/form-data; boundary=b0undary");
  EXPECT_EQ(multipart.Bytes(),
            "--b0undary\r\n"
            "Content-Disposition: form-data; name=\"text\"\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n\r\n"
            "v1\r\n"
            "--b0undary\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
            "Content-Type: image/jpeg\r\n\r\n"
            "\xff\xd8\r\n"
            "--b0undary--\r\n");
  EXPECT_THROW(MultipartFormDataContent("with\"quote"), Platform::Runtime::ArgumentException);
  EXPECT_THROW(multipart.Add(image, "\"x\"\r\nX: y"), Platform::Runtime::ArgumentException);
}
