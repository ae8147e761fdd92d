// The catalogue's JSON reader: text forms, lookups that fail with a reason, and nesting bounds.
#include "engine/net/JsonNode.h"
#include "engine/net/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonError;
using engine::JsonNode;

// Each element of one mixed array is read back as text, so the array in the JSON and the expected
// table have to stay in the same order and of the same length.
TEST(JsonNode, TextFormsOfValues) {
    const JsonNode doc = JsonNode::Parse(
        R"({"a": ["img/x.png", 42, -3.5, null, true, "é\"q", [1, 2], {"k": "v"}, 1e3]})");
    const JsonNode a = doc["a"];
    // A fatal check, because the loop below uses the same index into the expected table and a
    // longer array would run past its nine entries.
    ASSERT_EQ(a.Count(), 9u);
    // A string comes out without its quotes and with escapes resolved, null becomes empty text,
    // nested values become JSON without spaces, and 1e3 prints as the floating-point 1000.0.
    const char* expected[] = {"img/x.png", "42",    "-3.5",          "",      "true",
                              "é\"q",      "[1,2]", "{\"k\":\"v\"}", "1000.0"};
    for (size_t i = 0; i < a.Count(); ++i)
        EXPECT_EQ(a[i].Text(), expected[i]) << "element " << i;
    // Null and an empty string share the same text, so only IsNull tells them apart.
    EXPECT_TRUE(a[3].IsNull());
    EXPECT_EQ(doc.Count(), 1u);
    // Asking a plain string for its count is not an error but gives 0.
    EXPECT_EQ(a[0].Count(), 0u);
}

TEST(JsonNode, WrongStepsThrowWithTheirReason) {
    const JsonNode doc = JsonNode::Parse(R"({"frontlink": [["a", "b"]], "n": 1})");
    struct Case {
        const char* what;
        std::function<void()> step;
        const char* reason;
    } cases[] = {
        {"missing member", [&] { doc["other"]; }, "no member \"other\""},
        {"member of an array", [&] { doc["frontlink"]["x"]; }, "asked of an array"},
        {"element past the end", [&] { doc["frontlink"][0][2]; },
         "element 2 asked of an array of 2"},
        {"element of a number", [&] { doc["n"][0]; }, "asked of a number"},
        {"element of an object", [&] { doc[0]; }, "asked of an object"},
        {"negative element", [&] { doc["frontlink"][-1]; }, "element -1"},
        {"empty view", [&] { JsonNode()["x"]; }, "no JSON value"},
    };
    // The step has to throw JsonError itself; another exception type would escape the loop and
    // fail the whole test.
    for (const Case& c : cases) {
        try {
            c.step();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JsonError& e) {
            // Only a part of the message is compared, so the rest of the wording may change
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(JsonNode, RefusesMalformedAndDeepText) {
    // 65 brackets are one more than the limit of 64, while 60 stay below it.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string fine = std::string(60, '[') + std::string(60, ']');
    // Besides broken syntax this holds a complete value with text after it, and 100000 open
    // brackets, which must end in an error and not in an exhausted stack.
    const std::string bad[] = {
        "",     "{",  "{\"frontlink\": [}",    "[1] trailing", "<html>error</html>",
        "\x01", deep, std::string(100000, '[')};
    for (const std::string& text : bad)
        EXPECT_THROW(JsonNode::Parse(text), JsonError) << text.substr(0, 40);
    EXPECT_NO_THROW(JsonNode::Parse(fine));
    // The loop above already proves that this text throws, so here only the reason matters.
    try {
        JsonNode::Parse(deep);
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos)
            << e.what();
    }
}

TEST(LogText, EscapesControlCharacters) {
    EXPECT_EQ(engine::EscapeForLog("ok é"), "ok é");
    // The backslash is doubled too, otherwise a real line break and a typed backslash followed by
    // n would look alike in the log.
    EXPECT_EQ(engine::EscapeForLog("a\nb\r\tc\\"), "a\\nb\\r\\tc\\\\");
    // The length of 7 is given because the text holds a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(engine::EscapeForLog(std::string("\x1b[31m\x00\x7f", 7)), "\\x1b[31m\\x00\\x7f");
    // Bytes that are not UTF-8 are escaped one by one; well-formed sequences stay as they are.
    const struct {
        std::string from, to;
    } utf8[] = {
        {"caf\xe9", "caf\\xe9"},                                            // a Latin-1 byte
        {"\xe2\x82", "\\xe2\\x82"},                                         // a cut sequence
        {"\xc0\xaf", "\\xc0\\xaf"},                                         // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                                // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                       // past U+10FFFF
        {"\xe2\x82\xac \xf0\x9f\x8e\xaf", "\xe2\x82\xac \xf0\x9f\x8e\xaf"}, // the euro, a dart
    };
    for (const auto& c : utf8)
        EXPECT_EQ(engine::EscapeForLog(c.from), c.to) << c.to;
}

} // namespace
