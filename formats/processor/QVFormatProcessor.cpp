/*
 * Renders colour formats written as Mustache templates. The processor keeps an immutable template
 * environment holding the constants, the filters, the current colour in each profile, the chosen
 * profile and the format, and replaces it whole on each update. The filters reach that environment
 * through shared state they hold only weakly. So each filter call uses the code style in force at
 * that moment, and most filters return nil once the processor is gone. A colour is converted into
 * every profile once and reused until a different colour arrives. renderFormat compiles the
 * template and renders it against the current environment, turning exceptions into an error text.
 */
#include "QVFormatProcessor.h"

#include "ProcRunningApplications.h"
#include "QVColorFilters.h"
#include "QVColorNameTable.h"
#include "QVTemplateSymbols.h"
#include "RunningApplicationsSnapshot.h"

#include "formats/QVColorProfile.h"
#include "formats/template/MustacheFilter.h"
#include "formats/template/MustacheTemplate.h"
#include "foundation/Exception.h"
#include "foundation/StringUtils.h"
#include "foundation/UserDefaults.h"

#include <atomic>
#include <functional>

namespace {

constexpr const char* kNotFoundProfile = "not-found";

using Arguments = std::vector<Value>;

} // namespace

// What the filters share with their processor; they outlive it only as inert objects.
struct QVProcessorState {
    explicit QVProcessorState(std::shared_ptr<const RunningApplications> source) : applications(std::move(source)) {}

    // Held atomically, so a reader loading the environment and the processor storing a new one
    // never see a half-replaced pointer.
    std::atomic<std::shared_ptr<const QVTemplateEnvironment>> environment;
    // Read once per rendering: a template may ask for them in every round of its loops.
    RunningApplicationsSnapshot applications;
};

namespace {

// Runs an operation with the filters of the processor's current code style; nil once
// the processor is gone.
class FilterContext {
public:
    explicit FilterContext(std::weak_ptr<QVProcessorState> state) : m_state(std::move(state)) {}

    template <class Operation> Value operator()(const Operation& operation) const
    {
        // Locking keeps the state alive for the rest of the call, even if the processor is
        // destroyed meanwhile.
        const auto state = m_state.lock();
        if (!state)
            return Value();
        const auto environment = state->environment.load();
        // A fresh filters object is built for each call from the environment loaded now, so a
        // code-style change applies from the next filter call on.
        return Value(operation(QVColorFilters(environment->codeStyle(), QVColorNameTable::shared(), state->applications)));
    }

private:
    std::weak_ptr<QVProcessorState> m_state;
};

Dictionary makeFilters(const std::weak_ptr<QVProcessorState>& state)
{
    const FilterContext run(state);
    const auto variadic = [run](std::function<std::string(const QVColorFilters&, const Arguments&)> operation) {
        return MustacheFilter::variadicFilterWithBlock([run, operation](const Arguments& arguments) {
            return run([&](const QVColorFilters& filters) { return operation(filters, arguments); });
        });
    };
    // kvc runs the same operation as variadic and then passes the result through filterKVCValue.
    // With the key-value whitespace flag set, every kvc filter's output therefore starts with a
    // space.
    const auto kvc = [variadic](std::function<std::string(const QVColorFilters&, const Arguments&)> operation) {
        return variadic([operation](const QVColorFilters& filters, const Arguments& arguments) {
            return filters.filterKVCValue(operation(filters, arguments));
        });
    };
    // One-value filters work on the value's description; a missing value gives nil.
    const auto described = [run](std::function<std::string(const QVColorFilters&, const std::string&)> operation) {
        return MustacheFilter::filterWithBlock([run, operation](const Value& value) {
            if (value.isNil())
                return Value();
            return run([&](const QVColorFilters& filters) { return operation(filters, value.description()); });
        });
    };
    // Binds the scale: percent, int255 and int360, and their kvc forms, differ only in this base.
    const auto integer = [](int base) {
        return [base](const QVColorFilters& filters, const Arguments& arguments) { return filters.filterInteger(arguments, base); };
    };
    const auto hex = [](const QVColorFilters& filters, const Arguments& arguments) { return filters.filterHex(arguments); };
    const auto decimal = [](const QVColorFilters& filters, const Arguments& arguments) { return filters.filterDecimal(arguments); };
    const auto fraction = [](const QVColorFilters& filters, const Arguments& arguments) { return filters.filterFraction(arguments); };

    Dictionary filters;
    filters.set("percent", variadic(integer(100)));
    filters.set("int255", variadic(integer(255)));
    filters.set("int360", variadic(integer(360)));
    filters.set("hex", variadic(hex));
    filters.set("decimal", variadic(decimal));
    filters.set("fraction", variadic(fraction));
    filters.set("separator", described([](const QVColorFilters& f, const std::string& text) { return f.filterWhiteSpaceSeparator(text); }));
    filters.set("kvcValue", described([](const QVColorFilters& f, const std::string& text) { return f.filterKVCValue(text); }));
    filters.set("kvcPercent", kvc(integer(100)));
    filters.set("kvcInt255", kvc(integer(255)));
    filters.set("kvcInt360", kvc(integer(360)));
    filters.set("kvcHex", kvc(hex));
    filters.set("kvcFraction", kvc(fraction));
    filters.set("kvcDecimal", kvc(decimal));
    filters.set("int255RGBA", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterIntegerRGBA(a, 255); }));
    filters.set("decimalRGBA", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterDecimalRGBA(a); }));
    filters.set("hexRGBA", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterHexRGBA(a); }));
    filters.set("hexColor", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterHexColor(a); }));
    filters.set("csshexColor", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterCSSHexColor(a); }));
    filters.set("labColor", variadic([](const QVColorFilters& f, const Arguments& a) { return f.filterLabColor(a); }));
    filters.set("uppercase", described([](const QVColorFilters&, const std::string& text) { return strings::uppercase(text); }));
    filters.set("lowercase", described([](const QVColorFilters&, const std::string& text) { return strings::lowercase(text); }));
    // concat joins the descriptions of all its arguments with nothing between them. It needs no
    // code style and skips the shared state, so it keeps working after the processor is gone.
    filters.set("concat", MustacheFilter::variadicFilterWithBlock([](const Arguments& arguments) {
        std::string text;
        for (const Value& argument : arguments)
            text += argument.description();
        return Value(std::move(text));
    }));
    // Unlike the described filters, a nil value is not cut short here; it is passed on as is, and
    // a non-string value gets the wrong-argument text.
    filters.set("runningAppVersion", MustacheFilter::filterWithBlock([run](const Value& value) {
        return run([&](const QVColorFilters& f) { return f.filterRunningAppVersion(value); });
    }));
    return filters;
}

Value transparentBlack()
{
    return Color().toValue();
}

} // namespace

// Without a given source, running applications are read through ProcRunningApplications.
QVFormatProcessor::QVFormatProcessor(std::shared_ptr<const RunningApplications> applications)
    : m_state(std::make_shared<QVProcessorState>(applications ? std::move(applications)
                                                              : std::make_shared<ProcRunningApplications>()))
{
    initializeEnvironment();
}

QVFormatProcessor::~QVFormatProcessor() = default;

std::unique_ptr<QVFormatProcessor> QVFormatProcessor::copy() const
{
    // The copy shares the running-applications source but has its own state, so its filters never
    // see this processor's environment.
    auto copy = std::make_unique<QVFormatProcessor>(m_state->applications.source());
    // The copy starts from its own fresh environment and takes over this one's code style, current
    // profile and, when set, the converted colour.
    copy->setEnvironment(copy->environment()->withCodeStyle(std::make_shared<const QVCodeStyle>(environment()->codeStyle())));
    copy->m_currentProfile = m_currentProfile;
    if (m_convertedColor)
        copy->updateColorValuesWithColor(*m_convertedColor);
    return copy;
}

const std::vector<std::string>& QVFormatProcessor::supportedColorProfiles()
{
    return QVColorProfile::supportedColorProfiles();
}

const QVColorNameTable& QVFormatProcessor::loadW3CNames()
{
    return QVColorNameTable::shared();
}

const Dictionary& QVFormatProcessor::symbols() const
{
    return QVTemplateSymbols::symbols();
}

void QVFormatProcessor::initializeEnvironment()
{
    m_initialCodeStyle = std::make_shared<const QVCodeStyle>();
    const Value black = transparentBlack();
    // Every profile starts as transparent black, so templates can render before any colour is
    // taken. The generic profile is absent until takeColor rebuilds the table.
    m_colorValues = Value(Dictionary{{QVColorProfile::kSRGB, black}, {QVColorProfile::kLinearSRGB, black},
        {QVColorProfile::kDevice, black}, {QVColorProfile::kCalibrated, black}});

    auto constants = std::make_shared<Dictionary>(symbols());
    // The filters go into the same constants table as the template symbols.
    for (const auto& [name, filter] : makeFilters(std::weak_ptr<QVProcessorState>(m_state)))
        constants->set(name, filter);
    Dictionary entries{{QVTemplateEnvironment::kColorProfileKey, Value(QVColorProfile::kSRGB)},
        {QVTemplateEnvironment::kColorKey, black},
        {QVTemplateEnvironment::kColorValuesKey, m_colorValues}};
    setEnvironment(std::make_shared<const QVTemplateEnvironment>(std::move(constants), std::move(entries), m_initialCodeStyle));
}

void QVFormatProcessor::setEnvironment(std::shared_ptr<const QVTemplateEnvironment> environment)
{
    m_state->environment.store(std::move(environment));
}

std::shared_ptr<const QVTemplateEnvironment> QVFormatProcessor::environment() const
{
    return m_state->environment.load();
}

const Dictionary& QVFormatProcessor::colorValues() const
{
    // No null check is needed: both places that set m_colorValues give it a dictionary.
    return *m_colorValues.dictionary();
}

void QVFormatProcessor::applyPreferences(const UserDefaults& defaults)
{
    applyCodeStyle(defaults.objectForKey(QVCodeStyle::kSettingsKey));
}

void QVFormatProcessor::applyCodeStyle(const Value& style)
{
    // Only the code style changes in the new environment; the colour, profile and format entries
    // carry over.
    auto merged = std::make_shared<const QVCodeStyle>(QVCodeStyle::merged(style));
    setEnvironment(environment()->withCodeStyle(std::move(merged)));
}

void QVFormatProcessor::addCurrentColorEntries(const Value& colorValues, std::vector<Dictionary::Entry>& entries)
{
    // A profile without a colour shows as "not-found" with transparent black.
    const Dictionary* table = colorValues.dictionary();
    // Example: with the generic profile chosen before any colour was taken, the initial table has
    // no generic entry, so the profile shows as not-found.
    const Value* color = table ? table->find(m_currentProfile) : nullptr;
    if (!color || !*color) {
        entries.emplace_back(QVTemplateEnvironment::kColorProfileKey, Value(kNotFoundProfile));
        entries.emplace_back(QVTemplateEnvironment::kColorKey, transparentBlack());
        return;
    }
    // The profile's string value is rebuilt only when it is unset or its name changed; repeated
    // updates with the same profile reuse it.
    if (!m_currentProfileValue || *m_currentProfileValue.string() != m_currentProfile)
        m_currentProfileValue = Value(m_currentProfile);
    entries.emplace_back(QVTemplateEnvironment::kColorProfileKey, m_currentProfileValue);
    entries.emplace_back(QVTemplateEnvironment::kColorKey, *color);
}

void QVFormatProcessor::takeColor(const Color& color, std::vector<Dictionary::Entry> entries)
{
    // Every format of a row or of the overlay takes the same colour: convert it once.
    if (!m_convertedColor || !m_convertedColor->isEqual(color)) {
        const Color sRGB = color.getColorInColorSpace(ColorSpace::SRGB);
        const Value sRGBValue = sRGB.toValue();
        m_colorValues = Value(Dictionary{{QVColorProfile::kSRGB, sRGBValue},
            {QVColorProfile::kLinearSRGB, sRGB.getasLinearRGBColor().toValue()},
            {QVColorProfile::kDevice, sRGBValue},
            {QVColorProfile::kCalibrated, sRGB.colorUsingColorSpace(ColorSpace::CalibratedRGB).toValue()},
            {QVColorProfile::kGeneric, sRGB.colorUsingColorSpace(ColorSpace::GenericRGB).toValue()}});
        m_convertedColor = color;
    }
    // An empty profile, as when no format has been set yet, defaults to sRGB.
    if (m_currentProfile.empty())
        m_currentProfile = QVColorProfile::kSRGB;

    // Entries already passed in, such as the format from the two-argument update, come first. The
    // colour entries follow, and all of them go into a single with call and one store.
    addCurrentColorEntries(m_colorValues, entries);
    entries.emplace_back(QVTemplateEnvironment::kColorValuesKey, m_colorValues);
    setEnvironment(environment()->with(std::move(entries)));
}

void QVFormatProcessor::updateColorValuesWithColor(const Color& color)
{
    std::vector<Dictionary::Entry> entries;
    // Room for the profile, colour and colour-table entries that takeColor adds.
    entries.reserve(3);
    takeColor(color, std::move(entries));
}

void QVFormatProcessor::updateFormatParameters(const QVFormatDefinition& format)
{
    m_currentProfile = format.colorProfile();
    const auto current = environment();
    std::vector<Dictionary::Entry> entries;
    entries.reserve(3);
    // Reads the existing colour table for the new profile, so switching a format's profile shows
    // that profile's colour without converting again.
    addCurrentColorEntries(current->get(QVTemplateEnvironment::kColorValuesKey), entries);
    entries.emplace_back(QVTemplateEnvironment::kFormatKey, format.value());
    setEnvironment(current->with(std::move(entries)));
}

void QVFormatProcessor::updateColorValuesWithColor(const Color& color, const std::optional<QVFormatDefinition>& format)
{
    if (!format) {
        updateColorValuesWithColor(color);
        return;
    }
    // The format and the colour in one update, as the format first and then the colour.
    m_currentProfile = format->colorProfile();
    std::vector<Dictionary::Entry> entries;
    // Four entries: the format, then the profile, colour and colour table.
    entries.reserve(4);
    entries.emplace_back(QVTemplateEnvironment::kFormatKey, format->value());
    takeColor(color, std::move(entries));
}

std::optional<std::string> QVFormatProcessor::renderFormat(const std::string& templateText, Error* error) const
{
    // Drops the cached running applications, so this rendering reads them afresh, once.
    m_state->applications.forget();
    try {
        const auto compiled = m_templates.templateFromString(templateText, error);
        if (!compiled)
            return std::nullopt;
        // The whole environment object is the value the template is rendered against.
        return compiled->renderObject(Value(std::shared_ptr<const Object>(environment())), error);
    } catch (const Exception& exception) {
        // An exception from compiling or rendering comes back as kFormatErrorText filled with the
        // template and the reason, not as nullopt. nullopt comes only from a compile or render
        // failure reported through error.
        return strings::format(kFormatErrorText, {Value(templateText), Value(exception.reason())});
    } catch (const std::exception& exception) {
        return strings::format(kFormatErrorText, {Value(templateText), Value(exception.what())});
    }
}
