// Fields of scene, template, settings and save files: whole numbers in exactly the 32-bit range, and a
// record that is no object named as such.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonFieldReader.h"

namespace {

TEST(JsonFieldReader, WholeNumbersOutsideThirtyTwoBitsAreRefusedNotWrapped) {
    struct Case {
        const char* text;
        bool accepted;
        std::int32_t value;
    };
    const Case cases[] = {
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"0", true, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967295", false, 0},
        {"9223372036854775808", false, 0},   // 2^63: negative through a signed 64-bit read
        {"18446744071562067968", false, 0},  // 2^64 - 2^31: it would read as INT32_MIN
        {"18446744073709551615", false, 0},  // 2^64 - 1: it would read as -1
        {"18446744073709551616", false, 0},  // past 64 bits the parser gives a float
        {"1.0", false, 0},
    };
    for (const Case& c : cases) {
        // Once as a field, once as a list element: both take the same path.
        const auto document = nlohmann::ordered_json::parse(fmt::format(R"({{"count": {0}, "list": [{0}]}})", c.text));
        engine::JsonFieldReader reader(document, nullptr, nullptr);
        std::int32_t count = 0;
        std::vector<std::int32_t> list;
        reader.Field("count", count);
        reader.Field("list", list);
        EXPECT_EQ(reader.Ok(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(count, c.value) << c.text;
            EXPECT_EQ(list, std::vector<std::int32_t>{c.value}) << c.text;
        } else {
            EXPECT_EQ(reader.Error(), "field 'count': expected a whole number (32-bit)") << c.text;
            EXPECT_EQ(count, 0) << c.text << ": the field keeps its default";
        }
    }
}

TEST(JsonFieldReader, ADocumentThatIsNoObjectIsNamedAsSuch) {
    // The whole record is wrong, not some element of it: no field name, no index.
    for (const char* text : {"[]", "[1, 2]", "null", "7"}) {
        const auto document = nlohmann::ordered_json::parse(text);
        engine::JsonFieldReader reader(document, nullptr, nullptr);
        std::int32_t level = 0;
        reader.Field("Level", level);
        EXPECT_FALSE(reader.Ok()) << text;
        EXPECT_EQ(reader.Error(), "expected an object of fields") << text;
    }
}

}  // namespace
