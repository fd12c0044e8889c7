/*
 * Tests QVFormatProcessor, which holds the current colour, format definition and code style, and
 * renders template text against an environment of symbols, filters, colour values and code style.
 * The tests drive it through updateFormatParameters, updateColorValuesWithColor, applyCodeStyle
 * and applyPreferences, then compare the rendered text. Other tests check that environment()
 * snapshots and copy() results stay isolated, and how often the running applications are read. The
 * fixture switches the shared Mustache configuration to text; tests that change that configuration
 * restore it before they assert.
 */
#include "formats/processor/QVFormatProcessor.h"

#include "FakeRunningApplications.h"

#include "formats/processor/QVColorNameTable.h"
#include "formats/processor/QVTemplateSymbols.h"
#include "foundation/UserDefaults.h"
#include "tests/foundation/TemporaryFolder.h"

#include "formats/template/MustacheConfiguration.h"
#include "formats/template/MustacheContext.h"
#include "formats/template/MustacheTemplate.h"

#include <gtest/gtest.h>

#include <thread>


namespace {

// A complete definition whose only varying field is the colour profile, used to set the
// processor's profile and format.
QVFormatDefinition formatWithProfile(const std::string& profile)
{
    return QVFormatDefinition(Dictionary{{"name", Value("Test")}, {"group", Value("test")}, {"colorProfile", Value(profile)},
        {"exportFormat", Value("{{hexColor(color)}}")}, {"target", Value("clipboard")}, {"script", Value("")}});
}

// Builds a code-style value with one group; for example, style("hex", {{"prefix", "#"}}) gives
// {hex: {prefix: "#"}}.
Value style(const char* group, Dictionary values)
{
    return Value(Dictionary{{group, Value(std::move(values))}});
}

class QVFormatProcessorTest : public ::testing::Test {
protected:
    // The application renders formats as text, never as HTML.
    QVFormatProcessorTest() { MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText); }

    // Maps a failed rendering to "<nil>" so that failures can be compared as text.
    std::string render(const std::string& text) const { return m_processor.renderFormat(text).value_or("<nil>"); }

    // The list includes an entry that matches no symbol, so the runningAppVersion tests have
    // something to skip.
    QVFormatProcessor m_processor{std::make_shared<FakeRunningApplications>(
        std::vector<std::string>{"systemd", "Adobe Illustrator 2024", "Adobe Photoshop 2024"})};
};

} // namespace

TEST_F(QVFormatProcessorTest, NewProcessorRendersTransparentBlackInSRGB)
{
    // Before any update the colour is transparent black; hexColor leaves out alpha, giving
    // 0x000000.
    EXPECT_EQ(render("{{hexColor(color)}}"), "0x000000");
    EXPECT_EQ(render("{{colorProfile}}"), "srgb");
    // currentProfile() stays empty even though templates render colorProfile as srgb.
    EXPECT_EQ(m_processor.currentProfile(), "");
    const auto environment = m_processor.environment();
    EXPECT_TRUE(environment->get("format").isNil());
    // Only four profiles at first; generic is added once a colour has been set, as the later tests
    // show.
    EXPECT_EQ(environment->get("colorValues").dictionary()->keys(),
        (std::vector<std::string>{"srgb", "linearsrgb", "device", "calibrated"}));
}

TEST_F(QVFormatProcessorTest, EnvironmentHoldsSymbolsFiltersAndCodeStyle)
{
    const auto environment = m_processor.environment();
    for (const auto& [key, value] : QVTemplateSymbols::symbols())
        EXPECT_EQ(environment->get(key), value) << key;
    EXPECT_EQ(QVTemplateSymbols::symbols().size(), 27u);
    for (const char* filter : {"percent", "int255", "int360", "hex", "decimal", "fraction", "separator", "kvcValue",
             "kvcPercent", "kvcInt255", "kvcInt360", "kvcHex", "kvcFraction", "kvcDecimal", "int255RGBA",
             "decimalRGBA", "hexRGBA", "hexColor", "csshexColor", "labColor", "uppercase", "lowercase", "concat",
             "runningAppVersion"})
        EXPECT_FALSE(environment->get(filter).isNil()) << filter;
    // The 27 symbols and 24 filters, plus four more entries with codeStyle among them, make up the
    // whole environment.
    EXPECT_EQ(environment->dictionary().size(), 27u + 24u + 4u);
    EXPECT_TRUE(environment->dictionary().contains("codeStyle"));
    // The built-in code style has the hex prefix 0x and a decimal precision of 3.
    EXPECT_EQ(render("{{codeStyle.hex.prefix}}{{codeStyle.decimal.precision}}"), "0x3");
}

TEST_F(QVFormatProcessorTest, SupportedProfilesAndColourNames)
{
    EXPECT_EQ(QVFormatProcessor::supportedColorProfiles(),
        (std::vector<std::string>{"srgb", "linearsrgb", "device", "calibrated", "generic"}));
    // loadW3CNames hands out the shared colour-name table itself, compared here by address.
    EXPECT_EQ(&QVFormatProcessor::loadW3CNames(), &QVColorNameTable::shared());
}

TEST_F(QVFormatProcessorTest, ProfileWithoutColourIsNotFoundUntilAColourArrives)
{
    m_processor.updateFormatParameters(formatWithProfile("generic"));
    // Choosing a profile before any colour renders colorProfile as not-found and keeps transparent
    // black, yet the format's own fields are already visible.
    EXPECT_EQ(render("{{colorProfile}}"), "not-found");
    EXPECT_EQ(render("{{hexColor(color)}}"), "0x000000");
    EXPECT_EQ(render("{{format.name}}"), "Test");

    m_processor.updateColorValuesWithColor(Color::sRGB(1, 0, 0));
    EXPECT_EQ(render("{{colorProfile}}"), "generic");
    // After a colour arrives, colorValues has all five profiles, generic included.
    EXPECT_EQ(m_processor.colorValues().size(), 5u);
}

TEST_F(QVFormatProcessorTest, UnknownProfileStaysNotFoundWithTransparentBlack)
{
    // An unsupported profile leaves color as transparent black instead of the given colour.
    m_processor.updateColorValuesWithColor(Color::sRGB(1, 0.5, 0), formatWithProfile("cmyk"));
    EXPECT_EQ(render("{{colorProfile}}"), "not-found");
    // hexRGBA with 4 components prints four zero bytes, alpha included.
    EXPECT_EQ(render("{{hexRGBA(color, 4)}}"), "0x00 0x00 0x00 0x00");
}

TEST_F(QVFormatProcessorTest, ColourAloneKeepsTheCurrentFormatAndProfile)
{
    m_processor.updateFormatParameters(formatWithProfile("linearsrgb"));
    m_processor.updateColorValuesWithColor(Color::sRGB(0.5, 0.5, 0.5));
    // Worked: sRGB 0.5 linearised is about 0.214, printed with the three-place decimal precision.
    EXPECT_EQ(render("{{colorProfile}} {{decimal(color, rgba.r)}}"), "linearsrgb 0.214");
    m_processor.updateColorValuesWithColor(Color::sRGB(1, 1, 1));
    // A new colour alone reuses the linearsrgb profile set earlier; 1 linearises to 1 and prints
    // without decimals.
    EXPECT_EQ(render("{{colorProfile}} {{decimal(color, rgba.r)}}"), "linearsrgb 1");
}

TEST_F(QVFormatProcessorTest, ColourValuesPerProfile)
{
    m_processor.updateColorValuesWithColor(Color::sRGB(0.5, 0.25, 0.75, 0.5));
    const Dictionary& values = m_processor.colorValues();
    const auto component = [&](const char* profile, std::size_t i) { return values.get(profile).as<Color>()->component(i); };
    // srgb and device hold one and the same object, not just equal components.
    EXPECT_TRUE(values.get("srgb").isIdenticalTo(values.get("device")));
    EXPECT_EQ(values.get("srgb").as<Color>()->colorSpace(), ColorSpace::SRGB);
    // Only the colour channels are linearised; alpha 0.5 passes through unchanged.
    EXPECT_NEAR(component("linearsrgb", 0), 0.214041, 1e-6);
    EXPECT_DOUBLE_EQ(component("linearsrgb", 3), 0.5);
    EXPECT_EQ(values.get("generic").as<Color>()->colorSpace(), ColorSpace::GenericRGB);
    EXPECT_EQ(values.get("calibrated").as<Color>()->colorSpace(), ColorSpace::CalibratedRGB);
    // The generic space's gamma 1.8 lowers mid tones.
    EXPECT_NEAR(component("generic", 0), 0.42, 0.01);
    EXPECT_DOUBLE_EQ(component("generic", 3), 0.5);
    // Worked: 0.5, 0.25, 0.75 and 0.5 times 255 give 127.5, 63.75, 191.25 and 127.5, which round
    // to 128, 64, 191 and 128.
    EXPECT_EQ(render("{{int255RGBA(colorValues.srgb, 4)}}"), "128, 64, 191, 128");
}

TEST_F(QVFormatProcessorTest, ColourComponentsAreTakenAsSRGBWithoutConversion)
{
    m_processor.updateColorValuesWithColor(Color::rgb(ColorSpace::GenericRGB, 0.5, 0.25, 0.75));
    // A colour in another space has its components read as sRGB, so 0.5, 0.25 and 0.75 still give
    // 128, 64 and 191.
    EXPECT_EQ(render("{{int255RGBA(color, 3)}}"), "128, 64, 191");
}

TEST_F(QVFormatProcessorTest, EnvironmentReadBeforeAnUpdateStaysAsItWas)
{
    // environment() returns a snapshot; later updates build a new one and leave this one as it
    // was.
    const auto before = m_processor.environment();
    m_processor.updateColorValuesWithColor(Color::white());
    m_processor.applyCodeStyle(style("hex", {{"prefix", Value("#")}}));
    EXPECT_EQ(before->get("color").as<Color>()->alphaComponent(), 0.0);
    EXPECT_EQ(before->codeStyle().string(QVCodeStyle::Key::HexPrefix), "0x");
    EXPECT_EQ(m_processor.environment()->codeStyle().string(QVCodeStyle::Key::HexPrefix), "#");
}

TEST_F(QVFormatProcessorTest, ACopyRendersAsItsOriginalOnAnotherThreadWhateverTheOriginalDoesMeanwhile)
{
    // Non-default state is set on the original, so a copy that lost any of it would render
    // differently.
    m_processor.applyCodeStyle(style("hex", {{"prefix", Value("#")}, {"useUppercase", Value::integer(1)}}));
    m_processor.updateColorValuesWithColor(Color::sRGB(0.5, 0.25, 0.75, 0.5));
    const QVFormatDefinition format = formatWithProfile("linearsrgb");
    const std::string text = "{{colorProfile}} {{hexColor(color)}} {{decimal(color, rgba.r)}} "
                             "{{int255RGBA(colorValues.generic, 4)}} {{runningAppVersion(adobe.illustrator)}}";
    m_processor.updateFormatParameters(format);
    // Captured before copying, with the linearsrgb format applied.
    const std::string expected = render(text);
    const std::unique_ptr<QVFormatProcessor> copy = m_processor.copy();
    // Style, colour and profile are reset on the original after copying, so the copy must hold its
    // own state.
    m_processor.applyCodeStyle(Value());
    m_processor.updateColorValuesWithColor(Color::white(), formatWithProfile("srgb"));
    std::string copied;
    std::thread([&] {
        // The format is applied to the copy on the worker thread; colour and code style must come
        // from what copy() took.
        copy->updateFormatParameters(format);
        copied = copy->renderFormat(text).value_or("<nil>");
    }).join();
    EXPECT_EQ(copied, expected);
    // The original now renders differently, which shows the equality above is not a coincidence.
    EXPECT_NE(render(text), expected);
}

TEST_F(QVFormatProcessorTest, ApplyCodeStyleChangesOnlyKnownKeysAndNilRestores)
{
    m_processor.updateColorValuesWithColor(Color::sRGB(2.0 / 3.0, 0, 1));
    m_processor.applyCodeStyle(style("hex", {{"useUppercase", Value::integer(1)}, {"unknown", Value::integer(5)}}));
    // Worked: 2/3 of 255 is 170, or 0xaa; useUppercase prints AA00FF, and the unknown key is
    // dropped.
    EXPECT_EQ(render("{{hexColor(color)}}"), "0xAA00FF");
    const Value effective = m_processor.environment()->get("codeStyle");
    EXPECT_TRUE(effective.valueForKey("hex").valueForKey("unknown").isNil());
    // Keys that are not given keep their built-in values.
    EXPECT_EQ(effective.valueForKey("hex").valueForKey("prefix"), Value("0x"));

    // A nil Value restores the whole initial code style.
    m_processor.applyCodeStyle(Value());
    EXPECT_EQ(render("{{hexColor(color)}}"), "0xaa00ff");
    EXPECT_EQ(m_processor.environment()->get("codeStyle"), m_processor.initialCodeStyle().dictionaryValue());
}

TEST_F(QVFormatProcessorTest, ApplyPreferencesReadsTheStoredStyle)
{
    const TemporaryFolder folder;
    UserDefaults defaults(folder / "settings.plist");
    defaults.setPersistent(false);
    // Only the css group is changed, and that group is what csshexColor reads for its letter case.
    defaults.setObject("codeStyle", style("css", {{"useUppercase", Value::integer(1)}}));
    m_processor.updateColorValuesWithColor(Color::sRGB(2.0 / 3.0, 0, 1));
    m_processor.applyPreferences(defaults);
    EXPECT_EQ(render("{{csshexColor(color)}}"), "#AA00FF");
    // With the key removed, applyPreferences returns to the built-in lower case.
    defaults.removeObject("codeStyle");
    m_processor.applyPreferences(defaults);
    EXPECT_EQ(render("{{csshexColor(color)}}"), "#aa00ff");
}

TEST_F(QVFormatProcessorTest, TemplatesThatFailGiveNil)
{
    // An unclosed section and an unknown filter both give no result, while an empty template gives
    // an empty string.
    EXPECT_FALSE(m_processor.renderFormat("{{#color}}"));
    EXPECT_FALSE(m_processor.renderFormat("{{nosuchfilter(color)}}"));
    EXPECT_EQ(m_processor.renderFormat(""), "");
}

TEST_F(QVFormatProcessorTest, FilterThatRaisesGivesTheErrorText)
{
    const std::string text = "{{fraction(color, 5)}}";
    const std::string rendered = render(text);
    // The error text starts with the template itself, then an en dash and a space; rfind at
    // position 0 checks this prefix.
    EXPECT_EQ(rendered.rfind("Error in format: {{fraction(color, 5)}} \u2013 ", 0), 0u) << rendered;
    EXPECT_NE(rendered.find("NSNumber"), std::string::npos) << rendered;
    // An unusable third argument to int255RGBA also becomes error text rather than nil.
    EXPECT_EQ(render("{{int255RGBA(color, 3, 7)}}").rfind("Error in format: ", 0), 0u);
}

TEST_F(QVFormatProcessorTest, SymbolsArePlainValues)
{
    // Symbols render as plain text: rgba.r as its name, and comma and space as their characters.
    EXPECT_EQ(render("{{concat(rgba.r, comma, space)}}"), "rgba.r, ");
    EXPECT_EQ(render("{{uppercase(colorProfile)}}"), "SRGB");
    EXPECT_EQ(render("{{lowercase(adobe.illustrator)}}"), "adobe illustrator");
    // Worked: 1, TRUE and false render as 1, 1 and 0, and lab.alpha as its name, giving
    // 110lab.alpha.
    EXPECT_EQ(render("{{concat(1, TRUE, false, lab.alpha)}}"), "110lab.alpha");
}

TEST_F(QVFormatProcessorTest, RunningApplicationVersion)
{
    EXPECT_EQ(render("{{runningAppVersion(adobe.illustrator)}}"), "Adobe Illustrator 2024");
    // For photoshop the result is just Photoshop, even though Adobe Photoshop 2024 is in the list.
    EXPECT_EQ(render("{{runningAppVersion(adobe.photoshop)}}"), "Photoshop");
    // An argument that is not an application symbol gives an error text naming
    // runningAppStartsWith.
    EXPECT_EQ(render("{{runningAppVersion(1)}}"), "(runningAppStartsWith: wrong argument (1)");
}

TEST_F(QVFormatProcessorTest, ARenderingReadsTheRunningApplicationsOnce)
{
    auto applications = std::make_shared<FakeRunningApplications>(std::vector<std::string>{"Adobe Illustrator 2024"});
    QVFormatProcessor processor(applications);
    const std::unique_ptr<QVFormatProcessor> copy = processor.copy();
    // each over colorValues renders the filter four times, once per profile.
    const std::string text = "{{#each(colorValues)}}{{runningAppVersion(adobe.illustrator)}};{{/each(colorValues)}}";
    EXPECT_EQ(processor.renderFormat(text), "Adobe Illustrator 2024;Adobe Illustrator 2024;Adobe Illustrator 2024;"
                                            "Adobe Illustrator 2024;");
    // All four filter calls share a single read of the application list.
    EXPECT_EQ(applications->readCount(), 1);
    // The next rendering, in a copy too, sees the applications of its own time.
    applications->setNames({"Adobe Illustrator 2025"});
    EXPECT_EQ(processor.renderFormat("{{runningAppVersion(adobe.illustrator)}}"), "Adobe Illustrator 2025");
    EXPECT_EQ(copy->renderFormat("{{runningAppVersion(adobe.illustrator)}}"), "Adobe Illustrator 2025");
    // One read for each later rendering, the original's and the copy's, since both use the same
    // list object.
    EXPECT_EQ(applications->readCount(), 3);
}

namespace {

// One table row: the name shown on failure, the code style to apply (nil for built-in), the
// colour, the template and the expected text.
struct RenderCase {
    const char* name;
    Value codeStyle;
    ColorQuad color;
    const char* text;
    const char* expected;
};

Value styles(std::initializer_list<Dictionary::Entry> groups)
{
    return Value(Dictionary(groups));
}

Value group(std::initializer_list<Dictionary::Entry> values)
{
    return Value(Dictionary(values));
}

// Worked: 2/3 and 1 of 255 give 170 and 255, which print as aa and ff.
const ColorQuad kViolet{2.0 / 3.0, 0, 1, 1};
// 0.25 of 255 is 63.75, shown as 64 in the integer and fraction forms.
const ColorQuad kQuarter{0.25, 0, 1, 1};
// A nil Value, which applyCodeStyle treats as a return to the built-in style.
const Value kBuiltIn;

} // namespace

TEST_F(QVFormatProcessorTest, FiltersInTemplates)
{
    const Value uppercaseHex = styles({{"hex", group({{"useUppercase", Value::integer(1)}})}});
    const Value noHexPrefix = styles({{"hex", group({{"usePrefix", Value::integer(0)}})}});
    const Value shorthand = styles({{"css", group({{"useHexShorthand", Value::integer(1)}})}});
    const Value shorthandUpper = styles({{"css", group({{"useHexShorthand", Value::integer(1)}, {"useUppercase", Value::integer(1)}})}});
    const Value suffix = styles({{"decimal", group({{"useSuffix", Value::integer(1)}})}});
    const Value suffixNoZero = styles({{"decimal", group({{"useSuffix", Value::integer(1)}, {"removeLeadingZero", Value::integer(1)}})}});
    const Value longZeros = styles({{"decimal", group({{"shortenOneAndZero", Value::integer(0)}, {"removeTrailingZeroes", Value::integer(0)}})}});
    const Value noCsv = styles({{"whiteSpace", group({{"csv", Value::integer(0)}})}});
    const Value kvc = styles({{"whiteSpace", group({{"kvc", Value::integer(1)}})}});
    const Value kvcList = styles({{"int", group({{"listseparator", Value(":")}})}, {"whiteSpace", group({{"kvc", Value::integer(1)}})}});

    // Worked rows: "hex out of range" turns -0.5 into -128, printed as FFFFFF80, and 0.05 into 13,
    // printed as 0D. fraction prints 64/255. for 0.25 and 1 for a whole value. The long decimal
    // rows turn off shortening and trimming, giving three places. kvc rows start with a space. A
    // misused filter puts its error text where it stands and leaves the rest of the template as it
    // is.
    const std::vector<RenderCase> cases{
        {"hexColor", kBuiltIn, kViolet, "{{hexColor(color)}}", "0xaa00ff"},
        {"hexColor upper", uppercaseHex, kViolet, "{{hexColor(color)}}", "0xAA00FF"},
        {"hexColor no prefix", noHexPrefix, kViolet, "{{hexColor(color)}}", "aa00ff"},
        {"csshexColor", kBuiltIn, kViolet, "{{csshexColor(color)}}", "#aa00ff"},
        {"csshexColor shorthand", shorthand, kViolet, "{{csshexColor(color)}}", "#a0f"},
        {"csshexColor shorthand upper", shorthandUpper, kViolet, "{{csshexColor(color)}}", "#A0F"},
        {"hex", kBuiltIn, kViolet, "{{hex(color, rgba.r)}}", "0xaa"},
        {"hex no prefix", kBuiltIn, kViolet, "{{hex(color, rgba.r, false)}}", "aa"},
        {"hex out of range", uppercaseHex, {-0.5, 0, 0.05, 1}, "{{hex(color, rgba.r, false)}} {{hex(color, rgba.b)}}",
            "FFFFFF80 0x0D"},
        {"int255RGBA", kBuiltIn, kViolet, "{{int255RGBA(color, 3)}}", "170, 0, 255"},
        {"int255RGBA comma", kBuiltIn, kViolet, "{{int255RGBA(color, 3, comma)}}", "170,0,255"},
        {"hexRGBA", kBuiltIn, kViolet, "{{hexRGBA(color, 4)}}", "0xaa 0x00 0xff 0xff"},
        {"int255RGBA none", kBuiltIn, kViolet, "{{int255RGBA(color, 0)}}", ""},
        {"decimal", kBuiltIn, kQuarter, "{{decimal(color, rgba.r)}}", "0.25"},
        {"decimal suffix", suffix, kQuarter, "{{decimal(color, rgba.r)}}", "0.25f"},
        {"decimal suffix no zero", suffixNoZero, kQuarter, "{{decimal(color, rgba.r)}}", ".25f"},
        {"decimal undecorated", suffixNoZero, kQuarter, "{{decimal(color, rgba.r, false)}}", "0.25"},
        {"decimal one", suffix, kQuarter, "{{decimal(color, rgba.b)}}", "1"},
        {"decimal zero", suffix, kQuarter, "{{decimal(color, rgba.g)}}", "0"},
        {"decimal long one", longZeros, kQuarter, "{{decimal(color, rgba.b)}}", "1.000"},
        {"decimal long zero", longZeros, kQuarter, "{{decimal(color, rgba.g)}}", "0.000"},
        {"fraction", kBuiltIn, kQuarter, "{{fraction(color, rgba.r)}}", "64/255."},
        {"fraction one", kBuiltIn, kQuarter, "{{fraction(color, rgba.b)}}", "1"},
        {"percent", kBuiltIn, kQuarter, "{{percent(color, rgba.r)}}", "25"},
        {"int360 blue", kBuiltIn, {0, 0, 1, 1}, "{{int360(color, hsla.h)}}", "240"},
        {"decimal rgba.x", kBuiltIn, kQuarter, "{{decimal(color, rgba.x)}}", "(decimal: wrong argument (2)"},
        {"decimal semicolon", kBuiltIn, kQuarter, "{{decimal(color, semicolon)}}", "(decimal: unkown color model or component)"},
        {"percent one argument", kBuiltIn, kQuarter, "{{percent(color)}}", "(int100: wrong number of arguments [2])"},
        {"separator csv", kBuiltIn, kQuarter, "{{separator(comma)}}", ", "},
        {"separator no csv", noCsv, kQuarter, "{{separator(comma)}}", ","},
        {"int255RGBA kvc", kvcList, kQuarter, "{{int255RGBA(color, 2)}}", "64: 0"},
        {"kvcInt255", kvc, kQuarter, "{{kvcInt255(color, rgba.r)}}", " 64"},
        {"kvcValue", kvc, kQuarter, "{{kvcValue(point)}}", " ."},
        {"kvcHex error", kvc, kQuarter, "{{kvcHex(color)}}", " (hex: wrong number of arguments [2, 3])"},
        {"kvcDecimal", kvc, kQuarter, "{{kvcDecimal(color, rgba.r)}}", " 0.25"},
        {"kvcFraction", kBuiltIn, kQuarter, "{{kvcFraction(color, rgba.r)}}", "64/255."},
        {"kvcPercent unknown", kBuiltIn, kQuarter, "{{kvcPercent(color, semicolon)}}", "(decimal: unkown color model or component)"},
        {"kvcInt360", kvc, {0, 0, 1, 1}, "{{kvcInt360(color, hsba.h)}}", " 240"},
        {"labColor", kBuiltIn, {1, 1, 1, 1}, "{{labColor(color, 3)}}", "100, 0, 0"},
        {"decimalRGBA fractions", styles({{"decimal", group({{"useFractions", Value::integer(1)}})}}), kQuarter,
            "{{decimalRGBA(color, 4, space)}}", "64/255. 0 1 1"},
        {"decimalRGBA undecorated", styles({{"decimal", group({{"useFractions", Value::integer(1)}})}}), kQuarter,
            "{{decimalRGBA(color, 2, space, false)}}", "0.25 0"},
        {"W3C name", styles({{"css", group({{"useW3CNames", Value::integer(1)}})}}), {1, 0.388235, 0.278431, 1},
            "{{csshexColor(color)}}", "tomato"},
        {"uppercase filter result", kBuiltIn, kViolet, "{{uppercase(hex(color, rgba.r, false))}}", "AA"},
        {"misused filter keeps the rest", kBuiltIn, kViolet, "a{{hex(color)}}b", "a(hex: wrong number of arguments [2, 3])b"},
    };
    // Each row applies its own code style before its colour, so no row inherits the previous row's
    // style.
    for (const RenderCase& c : cases) {
        m_processor.applyCodeStyle(c.codeStyle);
        // ColorQuad components map to red, green, blue and alpha, in that order.
        m_processor.updateColorValuesWithColor(Color::sRGB(c.color[0], c.color[1], c.color[2], c.color[3]));
        EXPECT_EQ(render(c.text), c.expected) << c.name;
    }
}

TEST(QVFormatProcessorLifetimeTest, FiltersOfAKeptEnvironmentRenderNothingOnceTheProcessorIsGone)
{
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText);
    // Declared outside the block so that it outlives the processor that made it.
    std::shared_ptr<const QVTemplateEnvironment> environment;
    {
        QVFormatProcessor processor(std::make_shared<FakeRunningApplications>());
        processor.updateColorValuesWithColor(Color::white());
        environment = processor.environment();
    }
    const auto compiled = MustacheTemplate::templateFromString("[{{hexColor(color)}}]");
    ASSERT_TRUE(compiled);
    // The kept environment still renders, but its filters give nothing once their processor is
    // destroyed, leaving only the brackets.
    EXPECT_EQ(compiled->renderObject(Value(std::shared_ptr<const Object>(environment))), "[]");
}

TEST_F(QVFormatProcessorTest, ReusedTemplatesFollowTheColourAndTheContentType)
{
    const std::string text = "{{hexColor(color)}} {{colorProfile}}";
    m_processor.updateColorValuesWithColor(Color::sRGB(1, 0, 0), formatWithProfile("srgb"));
    // The same text is rendered again after a new colour and profile; a reused compiled template
    // must see the current values.
    EXPECT_EQ(render(text), "0xff0000 srgb");
    m_processor.updateColorValuesWithColor(Color::sRGB(0, 0, 1), formatWithProfile("device"));
    EXPECT_EQ(render(text), "0x0000ff device");

    // A template that does not compile stays nil however often it is asked for.
    EXPECT_EQ(render("{{#color}}"), "<nil>");
    // Asked for again, the failing template still gives nil rather than a stale or empty result.
    EXPECT_EQ(render("{{#color}}"), "<nil>");

    QVFormatDefinition tagged(Dictionary{{"name", Value("a<b")}, {"group", Value("test")},
        {"colorProfile", Value("srgb")}, {"exportFormat", Value("")}, {"target", Value("clipboard")}});
    m_processor.updateFormatParameters(tagged);
    EXPECT_EQ(render("{{format.name}}"), "a<b");
    // The global content type is switched to HTML and restored before the assertions, so a failed
    // check cannot leave HTML escaping on for other tests.
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeHTML);
    const std::string escaped = render("{{format.name}}");
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText);
    EXPECT_EQ(escaped, "a&lt;b");
    EXPECT_EQ(render("{{format.name}}"), "a<b");
}

TEST_F(QVFormatProcessorTest, ReusedTemplatesFollowTheEngineDelimitersAndBaseContext)
{
    MustacheConfiguration& configuration = MustacheConfiguration::defaultConfiguration();
    // extra is not in the environment, so it renders empty.
    EXPECT_EQ(render("{{colorProfile}}{{extra}}"), "srgb");

    configuration.setTagStartDelimiter("<%");
    configuration.setTagEndDelimiter("%>");
    // Under <% %> delimiters the braces are plain text.
    const std::string underOtherDelimiters = render("{{colorProfile}}{{extra}}");
    const std::string withOtherDelimiters = render("<%colorProfile%>");
    configuration.setTagStartDelimiter("{{");
    // The delimiters are restored before any assertion, so a failing check leaves the shared
    // configuration intact.
    configuration.setTagEndDelimiter("}}");
    EXPECT_EQ(underOtherDelimiters, "{{colorProfile}}{{extra}}");
    EXPECT_EQ(withOtherDelimiters, "srgb");

    const MustacheContextPtr base = configuration.baseContext();
    // The base context supplies keys the environment lacks, while colorProfile still comes from
    // the environment.
    configuration.setBaseContext(MustacheContext::contextWithObject(Value(Dictionary{{"extra", Value("+")}})));
    const std::string withBaseContext = render("{{colorProfile}}{{extra}}");
    configuration.setBaseContext(base);
    EXPECT_EQ(withBaseContext, "srgb+");
    EXPECT_EQ(render("{{colorProfile}}{{extra}}"), "srgb");
}
