// The time service's reply: strict reading of the server time and its UTC+8 stamp.

#include "music/UrlPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// Milliseconds since 1970 as decimal text, the form in which the service's reply carries its time.
std::string MsOf(std::chrono::sys_seconds t) { return std::to_string(t.time_since_epoch().count() * 1000); }

TEST(SongWebTime, StampIsTheServerTimeInUtcPlus8WithSecondsDropped) {
    using namespace std::chrono;
    // 22:13:20 UTC is the next day at 06:13 in UTC+8, whatever the local zone.
    const sys_seconds late = sys_days{2024y / March / 9} + 22h + 13min + 20s;
    EXPECT_EQ(UrlPath::ServerStamp(MsOf(late)), "202403100613");
    const sys_seconds newYear = sys_days{2020y / January / 1};
    EXPECT_EQ(UrlPath::ServerStamp(MsOf(newYear)), "202001010800");
    // Eight hours on, this is 23:59 on the same day, so the stamp still falls in 2100.
    const sys_seconds last = sys_days{2100y / December / 31} + 15h + 59min;
    EXPECT_EQ(UrlPath::ServerStamp(MsOf(last)), "210012312359");
}

TEST(SongWebTime, AnythingButPlainDigitsOfAYearIn2020To2100IsRejected) {
    using namespace std::chrono;
    // In UTC+8 this is already 07:59 on 1 January 2020, yet it must be refused: the year limits
    // apply to the UTC time, not to the stamp.
    const std::string before = MsOf(sys_days{2019y / December / 31} + 23h + 59min);
    const std::string after = MsOf(sys_days{2101y / January / 1});
    // Most entries vary 1710022400000, a valid time, so the added character alone causes the
    // refusal. The 24 digits overflow 64 bits. The last entry has a zero byte after eight digits:
    // its length of 14 is given so the string does not end there, and the literal is split because
    // \0 followed by digits would be read as a longer octal escape.
    for (const std::string& t :
         {std::string(), std::string("abc"), std::string("1710022400000x"), std::string(" 1710022400000"),
          std::string("1710022400000\n"), std::string("-1710022400000"), std::string("+1710022400000"),
          std::string("1.7e12"), std::string("0"), before, after, std::string("999999999999999999999999"),
          std::string("17100224\0"
                      "00000",
                      14)}) {
        EXPECT_EQ(UrlPath::ServerStamp(t), std::nullopt) << "'" << t << "'";
    }
}

TEST(SongWebTime, ReplyParsesOnlyWithATextTime) {
    const auto reply = UrlPath::GetTimeDataByString(
        R"({"api":"time.now","v":"1.0","ret":["SUCCESS::ok"],"data":{"t":"1710022400000"}})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data.t, "1710022400000");
    EXPECT_EQ(reply->api, "time.now");
    EXPECT_EQ(reply->ret, std::vector<std::string>{"SUCCESS::ok"});

    // A bare number for t is refused even though its digits would be fine, and the last text lacks
    // its closing brace. Bad input has to give an empty result, not an exception.
    for (const char* text :
         {"", "not json", "[]", "{}", R"({"data":"1710022400000"})", R"({"data":{"t":1710022400000}})",
          R"({"data":{"t":null}})", R"({"data":{"t":"1710022400000"})"}) {
        EXPECT_FALSE(UrlPath::GetTimeDataByString(text).has_value()) << text;
    }
}

}  // namespace
