// The save's fast writer: byte for byte what the document writer prints, and anything it
// cannot write exactly is handed back rather than written differently.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/FlatJsonWriter.h"
#include "engine/storage/JsonFieldWriter.h"

namespace {

using Visit = std::function<void(engine::FieldVisitor&)>;

// The reference result: the same visit goes through the document writer. The ordered document
// keeps the fields in the order visited, and dump() without arguments prints no spaces or line
// breaks.
std::string ThroughDocument(const Visit& visit) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    engine::JsonFieldWriter writer(document, nullptr, nullptr);
    visit(writer);
    return document.dump();
}

// Each visit runs twice, once per writer, so the lambdas set their values first and both runs see
// the same ones.
TEST(FlatJsonWriter, WritesFlatRecordsExactlyAsTheirDocumentPrints) {
    std::int32_t a = 0, b = 0;
    bool flag = false;
    const struct {
        const char* label;
        Visit visit;
    } cases[] = {
        {"empty", [](engine::FieldVisitor&) {}},
        {"save", [&](engine::FieldVisitor& v) { a = 4, b = 250, v.Field("Level", a), v.Field("Coins", b); }},
        {"zero and negative", [&](engine::FieldVisitor& v) { a = 0, b = -7, v.Field("Level", a), v.Field("Coins", b); }},
        {"extremes", [&](engine::FieldVisitor& v) { a = INT32_MIN, b = INT32_MAX, v.Field("Lo", a), v.Field("Hi", b); }},
        {"flags", [&](engine::FieldVisitor& v) {
             flag = true, a = 1, v.Field("On", flag), v.Field("N", a);
             bool off = false;
             v.Field("Off", off);
         }},
        {"empty name and spaces", [&](engine::FieldVisitor& v) { a = 3, v.Field("", a), v.Field("a b~", a); }},
    };
    // One buffer serves all cases, so text left over from the case before would show up in the
    // comparison.
    std::string out;
    for (const auto& c : cases) {
        engine::FlatJsonWriter flat(out);
        c.visit(flat);
        // The text counts as a record only once Finish() has returned true, so it is called before
        // the buffer is compared.
        EXPECT_TRUE(flat.Finish()) << c.label;
        EXPECT_EQ(out, ThroughDocument(c.visit)) << c.label;
    }
}

// Only the refusal is checked, not the buffer: after a false Finish() its content is not to be
// used. The repeated name is refused because a document object holds one value per key, whereas
// appending would print "N" twice.
TEST(FlatJsonWriter, HandsBackWhatItCannotWriteExactly) {
    std::int32_t n = 1;
    float f = 0.5f;
    std::string text = "x";
    glm::vec3 v3(1.0f);
    std::vector<std::int32_t> list{1, 2};
    const struct {
        const char* label;
        Visit visit;
    } cases[] = {
        {"decimal", [&](engine::FieldVisitor& v) { v.Field("N", n), v.Field("F", f); }},
        {"text", [&](engine::FieldVisitor& v) { v.Field("T", text), v.Field("N", n); }},
        {"vector", [&](engine::FieldVisitor& v) { v.Field("V", v3); }},
        {"list", [&](engine::FieldVisitor& v) { v.Field("L", list); }},
        {"repeated name", [&](engine::FieldVisitor& v) { v.Field("N", n), v.Field("M", n), v.Field("N", n); }},
        {"quote in a name", [&](engine::FieldVisitor& v) { v.Field("a\"b", n); }},
        {"backslash in a name", [&](engine::FieldVisitor& v) { v.Field("a\\b", n); }},
        {"control character in a name", [&](engine::FieldVisitor& v) { v.Field("a\nb", n); }},
        {"non-ASCII name", [&](engine::FieldVisitor& v) { v.Field("M\xC3\xBCnzen", n); }},
        {"too many fields", [&](engine::FieldVisitor& v) {
             // The <= is deliberate: it visits MAX_FIELDS + 1 fields, one more than fit.
             for (std::size_t i = 0; i <= engine::FlatJsonWriter::MAX_FIELDS; ++i) {
                 const std::string name = "F" + std::to_string(i);
                 v.Field(name, n);
             }
         }},
    };
    std::string out;
    for (const auto& c : cases) {
        engine::FlatJsonWriter flat(out);
        c.visit(flat);
        EXPECT_FALSE(flat.Finish()) << c.label;
    }
}

// The buffer is cleared, not shrunk: the save's room lasts, and a shorter record leaves no tail.
TEST(FlatJsonWriter, ReusesItsBufferWithoutATail) {
    std::string out;
    // Far more room than either record needs, so a changed address later could not be put down to
    // growth.
    out.reserve(128);
    const char* const before = out.data();
    std::int32_t level = 123456, coins = 99999;
    {
        // The first writer's scope ends before the second one takes over the same buffer.
        engine::FlatJsonWriter flat(out);
        flat.Field("Level", level);
        flat.Field("Coins", coins);
        ASSERT_TRUE(flat.Finish());
    }
    // The second record is shorter on purpose, 23 characters after 30; a buffer that was merely
    // overwritten would keep the last 7.
    level = 4, coins = 250;
    engine::FlatJsonWriter flat(out);
    flat.Field("Level", level);
    flat.Field("Coins", coins);
    ASSERT_TRUE(flat.Finish());
    EXPECT_EQ(out, R"({"Level":4,"Coins":250})");
    // The same address means that the second record was written into the reserved memory without a
    // new allocation.
    EXPECT_EQ(out.data(), before);
}

}  // namespace
