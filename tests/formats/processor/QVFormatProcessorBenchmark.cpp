/*
 * Google Benchmark timings of QVFormatProcessor on the built-in formats, with
 * FakeRunningApplications in place of the real application list. One case renders every export
 * format for one colour. Another does the same on a fresh copy of the processor. A third renders
 * one display format for a changing colour. main sets the text content type first, so templates
 * render unescaped, as in the application.
 */
#include "formats/processor/QVFormatProcessor.h"

#include "BuiltInFormats.h"
#include "FakeRunningApplications.h"

#include "formats/template/MustacheConfiguration.h"

#include <benchmark/benchmark.h>

namespace {

// What the overlay does when the selected colour changes: every export format.
void renderEveryExportFormat(benchmark::State& state)
{
    const auto formats = readBuiltInFormats("ExportFormats");
    QVFormatProcessor processor(std::make_shared<FakeRunningApplications>());
    const Color color = Color::sRGB(0.1234, 0.5678, 0.9012, 0.7531);
    for (auto _ : state) {
        for (const QVFormatDefinition& format : formats) {
            // Each format sets the processor's profile and format parameters before its export
            // template is rendered.
            processor.updateColorValuesWithColor(color, format);
            benchmark::DoNotOptimize(processor.renderFormat(format.exportFormat()));
        }
    }
    // Reports the number of formats, so the time per format can be worked out from the total.
    state.counters["formats"] = static_cast<double>(formats.size());
}
BENCHMARK(renderEveryExportFormat)->Unit(benchmark::kMicrosecond);

// The same on the overlay's render thread: a new copy of the processor for each colour,
// which compiles every template again.
void renderEveryExportFormatOnACopy(benchmark::State& state)
{
    const auto formats = readBuiltInFormats("ExportFormats");
    QVFormatProcessor processor(std::make_shared<FakeRunningApplications>());
    processor.updateColorValuesWithColor(Color::sRGB(0.1234, 0.5678, 0.9012, 0.7531));
    for (auto _ : state) {
        // The copy is made inside the timed loop, so copying and recompiling are measured together
        // with the renders.
        const std::unique_ptr<QVFormatProcessor> copy = processor.copy();
        for (const QVFormatDefinition& format : formats) {
            copy->updateFormatParameters(format);
            benchmark::DoNotOptimize(copy->renderFormat(format.exportFormat()));
        }
    }
}
BENCHMARK(renderEveryExportFormatOnACopy)->Unit(benchmark::kMicrosecond);

// What the loupe does on every mouse move: one display format.
void renderOneDisplayFormat(benchmark::State& state)
{
    const auto formats = readBuiltInFormats("DisplayFormats");
    QVFormatProcessor processor(std::make_shared<FakeRunningApplications>());
    // The second built-in display format; at() throws if the list has fewer than two.
    const QVFormatDefinition& format = formats.at(1);
    double red = 0;
    for (auto _ : state) {
        // Steps red by 0.01 from 0 and wraps to 0 once it reaches 1, so consecutive iterations
        // render different colours.
        red = red >= 1 ? 0 : red + 0.01;
        processor.updateColorValuesWithColor(Color::sRGB(red, 0.5678, 0.9012), format);
        benchmark::DoNotOptimize(processor.renderFormat(format.displayFormat()));
    }
}
BENCHMARK(renderOneDisplayFormat)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before any benchmark runs, so every rendering uses the text content type.
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
