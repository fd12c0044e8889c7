/*
 * Checks how QVCustomFormatReader::read turns one user-supplied entry into a QVFormatDefinition.
 * Missing optional keys get defaults. Word-like values are trimmed and lower-cased, while template
 * texts are kept as written. An unsupported profile or target falls back and logs a warning. A
 * rejected entry gives an empty result and logs exactly one error line, which the parameterised
 * suite checks case by case through logging::Capture.
 */
#include "formats/QVCustomFormatReader.h"

#include "foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// Wraps a dictionary as the Value that read() takes; the NotADictionary case passes a plain string
// instead.
Value entry(Dictionary values)
{
    return Value(std::move(values));
}

TEST(QVCustomFormatReader, CompletesAMinimalFormatWithTheDefaults)
{
    const auto format = QVCustomFormatReader::read(entry({{"name", Value("Mine")}, {"exportFormat", Value("{{hexColor(color)}}")}}));
    ASSERT_TRUE(format);
    // The completed definition has the same keys, in the same order, as
    // QVFormatDefinition::keys(), so the defaults fill in every key that was left out.
    EXPECT_EQ(format->dictionary().keys(), QVFormatDefinition::keys());
    EXPECT_EQ(format->name(), "Mine");
    EXPECT_EQ(format->group(), "custom");
    EXPECT_EQ(format->colorProfile(), "srgb");
    EXPECT_EQ(format->exportFormat(), "{{hexColor(color)}}");
    // shortFormat defaults to the exportFormat text, not to a fixed template.
    EXPECT_EQ(format->shortFormat(), "{{hexColor(color)}}");
    EXPECT_EQ(format->displayFormat(), "{{int255RGBA(color,3,space)}}");
    EXPECT_EQ(format->target(), "clipboard");
    EXPECT_EQ(format->script(), "");
}

TEST(QVCustomFormatReader, TrimsAndLowerCasesTheWordsButNotTheTemplates)
{
    const auto format = QVCustomFormatReader::read(entry({
        {"name", Value(" \tMy Format\t ")},
        {"group", Value(" CSS ")},
        {"colorProfile", Value("\tGeneric ")},
        {"exportFormat", Value("  {{x}}  ")},
        {"shortFormat", Value(" s ")},
        {"displayFormat", Value(" d ")},
        {"target", Value(" Clipboard")},
    }));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->name(), "My Format");
    EXPECT_EQ(format->group(), "css");
    EXPECT_EQ(format->colorProfile(), "generic");
    // Template texts keep their surrounding spaces, because whitespace in a template is part of
    // the rendered output.
    EXPECT_EQ(format->exportFormat(), "  {{x}}  ");
    EXPECT_EQ(format->shortFormat(), " s ");
    EXPECT_EQ(format->displayFormat(), " d ");
    EXPECT_EQ(format->target(), "clipboard");
}

TEST(QVCustomFormatReader, AppleScriptWithoutAScriptBecomesAClipboardFormat)
{
    const auto format = QVCustomFormatReader::read(
        entry({{"name", Value("A")}, {"exportFormat", Value("x")}, {"target", Value("AppleScript ")}}));
    ASSERT_TRUE(format);
    // The target is matched after trimming and lower-casing, and applescript without a script key
    // falls back to clipboard.
    EXPECT_EQ(format->target(), "clipboard");
    EXPECT_EQ(format->script(), "");
}

TEST(QVCustomFormatReader, KeepsTheScriptOnlyForAppleScript)
{
    const auto script = QVCustomFormatReader::read(entry(
        {{"name", Value("A")}, {"exportFormat", Value("x")}, {"target", Value("applescript")}, {"script", Value("beep")}}));
    ASSERT_TRUE(script);
    EXPECT_EQ(script->target(), "applescript");
    EXPECT_EQ(script->script(), "beep");

    const auto clipboard = QVCustomFormatReader::read(entry({{"name", Value("B")}, {"exportFormat", Value("x")}, {"script", Value("beep")}}));
    ASSERT_TRUE(clipboard);
    // A script given with the default clipboard target is dropped.
    EXPECT_EQ(clipboard->script(), "");
}

TEST(QVCustomFormatReader, UnsupportedProfileAndTargetFallBackWithAWarning)
{
    logging::Capture log;
    const auto format = QVCustomFormatReader::read(entry(
        {{"name", Value("A")}, {"exportFormat", Value("x")}, {"colorProfile", Value("AdobeRGB")}, {"target", Value("Printer")}}));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->colorProfile(), "srgb");
    EXPECT_EQ(format->target(), "clipboard");
    // One warning line per fallback; it shows the value already lower-cased and the key with only
    // its first letter capitalised.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Warning for custom format definition: Colorprofile adobergb not supported",
                               "Warning for custom format definition: Target printer not supported",
                           }));
}

// One rejection case: the name shown in test output, the entry passed to read(), and the single
// line it must log.
struct Rejection {
    const char* title;
    Value entry;
    const char* logLine;
};

class QVCustomFormatRejection : public testing::TestWithParam<Rejection> {};

TEST_P(QVCustomFormatRejection, IsLoggedAndSkipped)
{
    logging::Capture log;
    EXPECT_FALSE(QVCustomFormatReader::read(GetParam().entry));
    // Exactly one line is logged per rejected entry, so checking stops at the first failure.
    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().logLine});
}

// The case's title in the test log, not its bytes.
void PrintTo(const Rejection& rejection, std::ostream* out)
{
    *out << rejection.title;
}

// Each case's title also names the generated test. FirstFailingKeyWins lacks a name and has a
// numeric group, and it expects the name error, so name is checked before group and only the first
// failure is reported.
INSTANTIATE_TEST_SUITE_P(
    Entries, QVCustomFormatRejection,
    testing::Values(
        Rejection{"NotADictionary", Value("Hex"), "Error in custom format definition: Definition has to be a dictionary!"},
        Rejection{"MissingName", entry({{"exportFormat", Value("x")}}), "Error in custom format definition: Key name required!"},
        Rejection{"MissingExportFormat", entry({{"name", Value("A")}, {"group", Value("g")}}),
                  "Error in custom format definition: Key exportFormat required!"},
        Rejection{"NumberAsGroup", entry({{"name", Value("A")}, {"group", Value::integer(5)}, {"exportFormat", Value("x")}}),
                  "Error in custom format definition: Value for group is not a string!"},
        Rejection{"FirstFailingKeyWins", entry({{"group", Value::integer(5)}, {"exportFormat", Value("x")}}),
                  "Error in custom format definition: Key name required!"},
        Rejection{"ScriptNotAString",
                  entry({{"name", Value("A")}, {"exportFormat", Value("x")}, {"script", Value(std::vector<Value>{})}}),
                  "Error in custom format definition: Value for script is not a string!"}),
    [](const testing::TestParamInfo<Rejection>& info) { return std::string(info.param.title); });

} // namespace
