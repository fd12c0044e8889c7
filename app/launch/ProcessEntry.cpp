/*
 * Decides before the program starts whether a start is a command-line run with options; if it is,
 * it parses them and answers help or errors with the usage text. run() first resets the shared
 * command-line state, then keeps only the arguments Qt does not own, then looks for the cli
 * argument among them. The option parser and the usage text both get the names of the clipboard
 * formats, taken from the injected format source. Any start that does not end in help or an option
 * error reaches the injected application entry with the untouched argc and argv.
 */
#include "ProcessEntry.h"

#include "app/launch/CommandLineParser.h"
#include "app/launch/QtOptions.h"
#include "formats/QVFormatTarget.h"
#include "foundation/CommandLineState.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <ostream>

namespace {

// The three %@ placeholders are filled in order: the parser's error message, the joined format
// names and the example format.
constexpr const char* kUsage =
    "\nVendrel2\n%@\nUsage:\tvendrel [cli [-f <format>] [-m <magnification>] [-d <loupe diameter>]] \n\n"
    "cli\tStart in command-line output mode\n\n"
    "-m\tSpecify amount of loupe magnification (--magnification)\n"
    "-d\tSpecify loupe diameter (--diameter)\n"
    "-f\tSpecify format of selected color output (--format) \n\n"
    "\tThe following formats are available:\n\t%@\n\n\n"
    "Example:\n\tvendrel cli --format \"%@\" -m 5\n";
constexpr const char* kFormatNameSeparator = ", ";
constexpr const char* kOutputFailedLog = "Could not write the usage text to the standard output";
// Named in the example when no clipboard format exists at all.
constexpr const char* kFallbackExampleFormat = "HEX";

// Prefers the second name: {"HEX", "RGB", "HSL"} gives "RGB", {"HEX"} gives "HEX", and an empty
// list gives kFallbackExampleFormat.
std::string exampleFormat(const std::vector<std::string>& names)
{
    if (names.size() >= 2)
        return names[1];
    return names.empty() ? kFallbackExampleFormat : names.front();
}

} // namespace

ProcessEntry::ProcessEntry(FormatSource formats, ApplicationEntry applicationEntry, std::ostream& output)
    : m_formats(std::move(formats))
    , m_applicationEntry(std::move(applicationEntry))
    , m_output(output)
{
}

int ProcessEntry::run(int argc, char** argv)
{
    // Reset first, so a start without cli ends with CLI mode off and no settings, whatever an
    // earlier call left.
    commandline::setCLIMode(false);
    commandline::setSettings(Dictionary());

    // Qt's own options and their values are Qt's; the application object reads them.
    std::vector<char*> own = QtOptions(argc, argv).programArguments();
    // One less than the vector's size, because the last entry is not counted as an argument.
    const int ownCount = static_cast<int>(own.size()) - 1;
    if (isCommandLine(ownCount, own.data())) {
        commandline::setCLIMode(true);
        // cli alone starts the program in CLI mode with empty settings and no parsing.
        if (!hasOptions(ownCount, own.data()))
            return m_applicationEntry(argc, argv);
        // The format source is called only here, when there are options to check.
        const std::vector<std::string> names = clipboardFormatNames(m_formats());
        CommandLineParser parser(names);
        parser.parse(ownCount, own.data());
        // Stored even when parsing failed, before the error is answered.
        commandline::setSettings(parser.settings());
        if (parser.hasError()) {
            m_output << usageText(parser.errorMessage(), names) << '\n' << std::flush;
            if (m_output.fail()) {
                // A closed or full output is no success.
                logging::log(kOutputFailedLog);
                // A help-only request whose text could not be written gets kOutputFailedStatus;
                // any other error keeps kOptionErrorStatus whether or not writing failed.
                return parser.onlyHelpRequested() ? kOutputFailedStatus : kOptionErrorStatus;
            }
            return parser.onlyHelpRequested() ? kHelpStatus : kOptionErrorStatus;
        }
    }
    return m_applicationEntry(argc, argv);
}

bool ProcessEntry::isCommandLine(int argc, char** argv)
{
    // Every entry, the first one too, is compared for an exact match with kCLIArgument.
    return std::find(argv, argv + argc, std::string_view(kCLIArgument)) != argv + argc;
}

bool ProcessEntry::hasOptions(int argc, char** argv)
{
    // Skips the first entry; std::min keeps the range empty when argc is 0. "-m" and "--format"
    // count as options, a lone "-" does not.
    return std::any_of(argv + std::min(argc, 1), argv + argc,
                       [](const char* argument) { return argument[0] == '-' && argument[1] != '\0'; });
}

std::vector<std::string> ProcessEntry::clipboardFormatNames(const QVFormatList& formats)
{
    std::vector<std::string> names;
    for (const QVFormatDefinition& format : formats) {
        // Only formats aimed at the clipboard are kept, in the order the list gives them.
        if (format.target() == QVFormatTarget::kClipboard)
            names.push_back(format.name());
    }
    return names;
}

std::string ProcessEntry::usageText(const std::string& errorMessage, const std::vector<std::string>& formatNames)
{
    return strings::format(kUsage, {Value(errorMessage), Value(strings::join(formatNames, kFormatNameSeparator)),
                                    Value(exampleFormat(formatNames))});
}
