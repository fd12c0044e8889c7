/*
 * Implements the template filters that print a colour's components. Each filter checks its
 * argument list and, on a wrong count or type, returns an error text instead of throwing. It then
 * reads one component by path, or the first few RGBA or Lab components, and prints them as scaled
 * integers, hex digits, decimals or fractions, following the code style. A list separator comes
 * from an argument or from the style, and a style separator may be widened with a space. This file
 * raises an exception only when a fraction's path, or a separator that is actually used, is not a
 * string.
 */
#include "QVColorFilters.h"

#include "QVCodeStyle.h"
#include "QVColorNameTable.h"
#include "QVNumberFormatter.h"
#include "RunningApplications.h"

#include "formats/color/Color.h"
#include "formats/color/ColorComponentPath.h"
#include "foundation/Exception.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Key = QVCodeStyle::Key;

// These error texts are returned as the filter's output, so they appear in the rendered format in
// place of the value. The int patterns take the base and the argument position through formatted.
constexpr const char* kUnknownComponent = "(decimal: unkown color model or component)";
constexpr const char* kIntegerArgumentCount = "(int%d: wrong number of arguments [2])";
constexpr const char* kIntegerWrongArgument = "(int%d: wrong argument (%d)";
constexpr const char* kHexArgumentCount = "(hex: wrong number of arguments [2, 3])";
constexpr const char* kHexWrongArgument1 = "(hex: wrong argument (1)";
constexpr const char* kHexWrongArgument2 = "(hex: wrong argument (2)";
constexpr const char* kDecimalArgumentCount = "(decimal: wrong number of arguments [2,3])";
constexpr const char* kDecimalWrongArgument1 = "(decimal: wrong argument (1)";
constexpr const char* kDecimalWrongArgument2 = "(decimal: wrong argument (2)";
constexpr const char* kDecimalWrongArgument3 = "(decimal: wrong argument (3)";
constexpr const char* kFractionArgumentCount = "(fraction: wrong number of arguments [2,3])";
constexpr const char* kFractionWrongArgument1 = "(fraction: wrong argument (1)";
constexpr const char* kIntegerRGBAArgumentCount = "(int%dRGBA: wrong number of arguments [2,3])";
constexpr const char* kIntegerRGBAWrongArgument = "(int%dRGBA: wrong argument (%d)";
constexpr const char* kDecimalRGBAArgumentCount = "(decimalRGBA: wrong number of arguments [2..4])";
constexpr const char* kDecimalRGBAWrongArgument1 = "(decimalRGBA: wrong argument (1)";
constexpr const char* kDecimalRGBAWrongArgument2 = "(decimalRGBA: wrong argument (2)";
constexpr const char* kDecimalRGBAWrongArgument3 = "(decimalRGBA: wrong argument (3)";
constexpr const char* kDecimalRGBAWrongArgument4 = "(decimalRGBA: wrong argument (4)";
constexpr const char* kHexRGBAArgumentCount = "(hexRGBA: wrong number of arguments [2,3])";
constexpr const char* kHexRGBAWrongArgument1 = "(hexRGBA: wrong argument (1)";
constexpr const char* kHexRGBAWrongArgument2 = "(hexRGBA: wrong argument (2)";
constexpr const char* kHexColorArgumentCount = "(hexColor: wrong number of arguments [1,2])";
constexpr const char* kHexColorWrongArgument1 = "(hexColor: wrong argument (1)";
constexpr const char* kHexColorWrongArgument2 = "(hexColor: wrong argument (2)";
constexpr const char* kCSSHexColorArgumentCount = "(csshexColor: wrong number of arguments [1])";
constexpr const char* kCSSHexColorWrongArgument1 = "(csshexColor: wrong argument (1)";
constexpr const char* kLabColorArgumentCount = "(labColor: wrong number of arguments [2..3])";
constexpr const char* kLabColorWrongArgument1 = "(labColor: wrong argument (1)";
constexpr const char* kLabColorWrongArgument2 = "(labColor: wrong argument (2)";
constexpr const char* kLabColorWrongArgument3 = "(labColor: wrong argument (3)";
constexpr const char* kRunningAppWrongArgument = "(runningAppStartsWith: wrong argument (1)";
constexpr const char* kUnrecognizedLength = "-[%@ length]: unrecognized selector sent to instance";

constexpr const char* kCsvSeparator = ",";
constexpr const char* kCsvSeparatorWide = ", ";
constexpr const char* kKvcSeparator = ":";
constexpr const char* kKvcSeparatorWide = ": ";
constexpr const char* kKvcValueBlank = " ";
constexpr const char* kColorNamePrefix = "#";

// Caps how many components the list filters print; RGBA and Lab quads hold four values each.
constexpr long long kMaxListCount = 4;
// Hex digits print 8-bit values.
constexpr int kHexBase = 255;

// Fills a printf pattern with up to two integers; a pattern with one placeholder ignores the
// second. The buffer is larger than every pattern here, and snprintf truncates anything longer.
std::string formatted(const char* pattern, int first, int second = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

const Color* colorOf(const Value& value)
{
    return value.as<Color>();
}

// What the filters do with a value that should have been a string and was not.
[[noreturn]] void raiseNotAString(const Value& value)
{
    // The exception text is the pattern filled by strings::format with the value's class name, or
    // with "nil" when there is no value.
    const Value className(value.isNil() ? std::string("nil") : value.object()->className());
    throw Exception(kInvalidArgumentException, strings::format(kUnrecognizedLength, {className}));
}

const std::string& stringOrRaise(const Value& value)
{
    const std::string* text = value.string();
    if (!text)
        raiseNotAString(value);
    return *text;
}

// The path is checked by ColorComponentPath before the colour is asked for it. An invalid path
// gives nullopt, which every single-component filter turns into the unknown-component text.
std::optional<double> component(const Color& color, const std::string& path)
{
    if (!ColorComponentPath::parse(path))
        return std::nullopt;
    return color.colorComponentbyName(path);
}

std::vector<std::string> firstComponents(const ColorQuad& values, long long count,
    const std::function<std::string(double)>& print)
{
    std::vector<std::string> parts;
    // A negative count prints nothing, and a count above four prints four. Example: a count of 6
    // prints R, G, B and A.
    for (long long i = 0; i < std::clamp(count, 0LL, kMaxListCount); ++i)
        parts.push_back(print(values[static_cast<std::size_t>(i)]));
    return parts;
}

// Half away from zero. Components of a colour that is far out of range (or not a
// number) have no integer; keep the conversion defined.
long long roundedInteger(double value)
{
    // Just under the long long maximum of about 9.22e18, so the cast after rounding stays in
    // range. Example: 1e20 clamps to about 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::round(std::clamp(value, -kLimit, kLimit)));
}

std::string joined(const std::vector<std::string>& parts, const Value& separator)
{
    // An empty list returns before the separator is read, so a non-string separator raises only
    // when there is something to join.
    if (parts.empty())
        return {};
    return strings::join(parts, stringOrRaise(separator));
}

} // namespace

std::string QVColorFilters::hexDigits(int value, bool uppercase) const
{
    // "%02x" or "%02X" of the value as unsigned.
    char text[16];
    // to_chars writes lowercase base-16 digits. The cast makes a negative value print as its
    // unsigned form; for example, -1 gives ffffffff where unsigned is 32 bits.
    char* const end = std::to_chars(text, text + sizeof text, static_cast<unsigned>(value), 16).ptr;
    std::string digits(text, end);
    // Pads to at least two digits: 10 gives 0a, and 255 stays ff.
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    if (uppercase)
        std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
    return digits;
}

std::string QVColorFilters::hexPrefix() const
{
    return m_style.flag(Key::HexUsePrefix) ? m_style.string(Key::HexPrefix) : std::string();
}

std::string QVColorFilters::decimalOrFraction(double value, bool decorated) const
{
    const QVNumberFormatter formatter(m_style);
    // Fractions replace decimals only for decorated output; undecorated values go to
    // stringForDecimal with decorated false.
    if (decorated && m_style.flag(Key::DecimalUseFractions))
        return formatter.stringForFraction(value);
    return formatter.stringForDecimal(value, decorated);
}

Value QVColorFilters::separatorArgument(const std::vector<Value>& arguments, std::size_t index, Key fallback) const
{
    // An explicit argument is used as given, even when it is not a string. The style's separator
    // goes through filterWhiteSpaceSeparator, so a plain comma can come back as ", ".
    return arguments.size() > index ? arguments[index] : Value(filterWhiteSpaceSeparator(m_style.string(fallback)));
}

std::string QVColorFilters::filterInteger(const std::vector<Value>& arguments, int base) const
{
    // Checks run in a fixed order: count, colour, path string, known component. The first
    // failure's text is returned; for example, one argument with base 255 gives the int255
    // wrong-count text.
    if (arguments.size() != 2)
        return formatted(kIntegerArgumentCount, base);
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return formatted(kIntegerWrongArgument, base, 1);
    const std::string* path = arguments[1].string();
    if (!path)
        return formatted(kIntegerWrongArgument, base, 2);
    const auto value = component(*color, *path);
    if (!value)
        return kUnknownComponent;
    return std::to_string(Color::scaledValue(*value, base));
}

std::string QVColorFilters::filterHex(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return kHexArgumentCount;
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return kHexWrongArgument1;
    const std::string* path = arguments[1].string();
    if (!path)
        return kHexWrongArgument2;
    const auto value = component(*color, *path);
    if (!value)
        return kUnknownComponent;
    // A false third argument drops the prefix; a true one, or no third argument, leaves the choice
    // to the style's prefix flag.
    const std::string prefix = arguments.size() == 3 && !arguments[2].boolValue() ? std::string() : hexPrefix();
    return prefix + hexDigits(Color::scaledValue(*value, kHexBase), m_style.flag(Key::HexUseUppercase));
}

std::string QVColorFilters::filterDecimal(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return kDecimalArgumentCount;
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return kDecimalWrongArgument1;
    const std::string* path = arguments[1].string();
    if (!path)
        return kDecimalWrongArgument2;
    // The optional third argument must be a number and serves as the decorated flag; without it
    // the output is decorated.
    if (arguments.size() == 3 && !arguments[2].isNumber())
        return kDecimalWrongArgument3;
    const auto value = component(*color, *path);
    if (!value)
        return kUnknownComponent;
    const bool decorated = arguments.size() == 3 ? arguments[2].boolValue() : true;
    return decimalOrFraction(*value, decorated);
}

std::string QVColorFilters::filterFraction(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 2)
        return kFractionArgumentCount;
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return kFractionWrongArgument1;
    // Unlike the other single-component filters, a non-string path raises here instead of
    // returning an argument-2 error text.
    const auto value = component(*color, stringOrRaise(arguments[1]));
    if (!value)
        return kUnknownComponent;
    // Always prints a fraction, whatever the style's fraction flag says.
    return QVNumberFormatter(m_style).stringForFraction(*value);
}

std::string QVColorFilters::filterIntegerRGBA(const std::vector<Value>& arguments, int base) const
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return formatted(kIntegerRGBAArgumentCount, base);
    if (!colorOf(arguments[0]))
        return formatted(kIntegerRGBAWrongArgument, base, 1);
    if (!arguments[1].isNumber())
        return formatted(kIntegerRGBAWrongArgument, base, 2);
    const Value separator = separatorArgument(arguments, 2, Key::IntListSeparator);
    // The count comes from argument two as an integer and is clamped to 0..4 in firstComponents.
    // The separator is not type-checked here, so a non-string one raises in joined when there is
    // something to join.
    return colorAsIntRGBA(*colorOf(arguments[0]), arguments[1].integerValue(), base, separator);
}

std::string QVColorFilters::filterDecimalRGBA(const std::vector<Value>& arguments) const
{
    if (arguments.size() < 2 || arguments.size() > 4)
        return kDecimalRGBAArgumentCount;
    if (!colorOf(arguments[0]))
        return kDecimalRGBAWrongArgument1;
    if (!arguments[1].isNumber())
        return kDecimalRGBAWrongArgument2;
    // Here the separator must be a string, unlike in the int255RGBA and hexRGBA filters.
    if (arguments.size() >= 3 && !arguments[2].isString())
        return kDecimalRGBAWrongArgument3;
    if (arguments.size() == 4 && !arguments[3].isNumber())
        return kDecimalRGBAWrongArgument4;
    const Value separator = separatorArgument(arguments, 2, Key::DecimalListSeparator);
    // The fourth argument is the decorated flag; it defaults to true.
    const bool decorated = arguments.size() == 4 ? arguments[3].boolValue() : true;
    return colorAsDecimalRGBA(*colorOf(arguments[0]), arguments[1].integerValue(), separator, decorated);
}

std::string QVColorFilters::filterHexRGBA(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return kHexRGBAArgumentCount;
    if (!colorOf(arguments[0]))
        return kHexRGBAWrongArgument1;
    if (!arguments[1].isNumber())
        return kHexRGBAWrongArgument2;
    const Value separator = separatorArgument(arguments, 2, Key::HexListSeparator);
    return colorAsHexRGBA(*colorOf(arguments[0]), arguments[1].integerValue(), separator);
}

std::string QVColorFilters::filterHexColor(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 1 && arguments.size() != 2)
        return kHexColorArgumentCount;
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return kHexColorWrongArgument1;
    if (arguments.size() == 2 && !arguments[1].isString())
        return kHexColorWrongArgument2;
    // A prefix argument replaces the style's prefix outright, even when the style turns prefixes
    // off.
    const std::string prefix = arguments.size() == 2 ? *arguments[1].string() : hexPrefix();
    const bool uppercase = m_style.flag(Key::HexUseUppercase);
    const ColorQuad rgba = color->getRGBAComponents();
    std::string text = prefix;
    // Only red, green and blue are printed; alpha is always left out.
    for (std::size_t i = 0; i < 3; ++i)
        text += hexDigits(Color::scaledValue(rgba[i], kHexBase), uppercase);
    return text;
}

std::string QVColorFilters::filterCSSHexColor(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 1)
        return kCSSHexColorArgumentCount;
    const Color* color = colorOf(arguments[0]);
    if (!color)
        return kCSSHexColorWrongArgument1;
    const ColorQuad rgba = color->getRGBAComponents();
    const int red = Color::scaledValue(rgba[0], kHexBase);
    const int green = Color::scaledValue(rgba[1], kHexBase);
    const int blue = Color::scaledValue(rgba[2], kHexBase);

    // The lookup key is always '#' plus uppercase digits, whatever the case flag. When no name is
    // found, the colour falls through to hex.
    if (m_style.flag(Key::CssUseW3CNames)) {
        const std::string key = kColorNamePrefix + hexDigits(red, true) + hexDigits(green, true) + hexDigits(blue, true);
        if (auto name = m_colorNames.nameForKey(key))
            return *name;
    }
    const bool uppercase = m_style.flag(Key::CssUseUppercase);
    // True when both hex digits are the same. Example: 0xcc is 204, and 204/16 = 12 = 204%16, so
    // it shortens to c; 0xcd does not.
    const auto isDoubleDigit = [](int value) { return value / 16 == value % 16; };
    // Shorthand needs every channel doubled. Example: (255, 204, 0) prints #fc0, while (255, 204,
    // 1) prints the full #ffcc01.
    if (m_style.flag(Key::CssUseHexShorthand) && isDoubleDigit(red) && isDoubleDigit(green) && isDoubleDigit(blue)) {
        char text[16];
        std::snprintf(text, sizeof text, uppercase ? "#%01X%01X%01X" : "#%01x%01x%01x", static_cast<unsigned>(red / 16),
            static_cast<unsigned>(green / 16), static_cast<unsigned>(blue / 16));
        return text;
    }
    return kColorNamePrefix + hexDigits(red, uppercase) + hexDigits(green, uppercase) + hexDigits(blue, uppercase);
}

std::string QVColorFilters::filterLabColor(const std::vector<Value>& arguments) const
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return kLabColorArgumentCount;
    if (!colorOf(arguments[0]))
        return kLabColorWrongArgument1;
    if (!arguments[1].isNumber())
        return kLabColorWrongArgument2;
    if (arguments.size() == 3 && !arguments[2].isString())
        return kLabColorWrongArgument3;
    // Lab lists share the integer list separator from the style.
    const Value separator = separatorArgument(arguments, 2, Key::IntListSeparator);
    return colorAsLAB(*colorOf(arguments[0]), arguments[1].integerValue(), separator);
}

std::string QVColorFilters::filterWhiteSpaceSeparator(const std::string& separator) const
{
    // Only an exact comma or colon is widened, each under its own flag; any other separator,
    // including one that already has a space, is returned unchanged.
    if (separator == kCsvSeparator && m_style.flag(Key::WhiteSpaceCsv))
        return kCsvSeparatorWide;
    if (separator == kKvcSeparator && m_style.flag(Key::WhiteSpaceKvc))
        return kKvcSeparatorWide;
    return separator;
}

std::string QVColorFilters::filterKVCValue(const std::string& text) const
{
    // With the key-value whitespace flag set, one space is put before the value, matching the
    // widened ": " separator.
    return m_style.flag(Key::WhiteSpaceKvc) ? kKvcValueBlank + text : text;
}

std::string QVColorFilters::filterRunningAppVersion(const Value& prefix) const
{
    const std::string* text = prefix.string();
    if (!text)
        return kRunningAppWrongArgument;
    // A prefix that matches no running application is returned unchanged.
    return m_applications.nameStartingWith(*text).value_or(*text);
}

std::string QVColorFilters::colorAsIntRGBA(const Color& color, long long count, int base, const Value& separator) const
{
    // base sets the scale: int255RGBA passes 255, and 255 is the only base used there.
    const auto print = [base](double c) { return std::to_string(Color::scaledValue(c, base)); };
    return joined(firstComponents(color.getRGBAComponents(), count, print), separator);
}

std::string QVColorFilters::colorAsDecimalRGBA(const Color& color, long long count, const Value& separator, bool decorated) const
{
    const auto print = [this, decorated](double c) { return decimalOrFraction(c, decorated); };
    return joined(firstComponents(color.getRGBAComponents(), count, print), separator);
}

std::string QVColorFilters::colorAsHexRGBA(const Color& color, long long count, const Value& separator) const
{
    const std::string prefix = hexPrefix();
    const bool uppercase = m_style.flag(Key::HexUseUppercase);
    // Each component gets its own prefix before the pieces are joined. Example: with prefix 0x,
    // red 1.0 and green 0 print 0xff and 0x00.
    const auto print = [&](double c) { return prefix + hexDigits(Color::scaledValue(c, kHexBase), uppercase); };
    return joined(firstComponents(color.getRGBAComponents(), count, print), separator);
}

std::string QVColorFilters::colorAsLAB(const Color& color, long long count, const Value& separator) const
{
    // Components are rounded half away from zero: 53.24 prints 53, and -0.5 prints -1.
    const auto print = [](double c) { return std::to_string(roundedInteger(c)); };
    return joined(firstComponents(color.getLABComponents(), count, print), separator);
}
