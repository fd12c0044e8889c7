/*
 * Checks the renderer that turns a colour's format list into texts on a thread of its own and
 * hands them back in batches to a callback. The fixture puts the colour into a QVFormatProcessor,
 * passes it with the formats to render, and collects each delivered name and text in m_texts in
 * arrival order. Slow formats, built from nested each-loops that run into the template engine's
 * step limit, show three things: quick formats come first, a new colour drops the render under
 * way, and destroying the renderer does not block on it.
 */
#include "overlay/NJFormatRenderer.h"

#include "formats/color/Color.h"
#include "formats/processor/QVFormatProcessor.h"
#include "formats/template/MustacheConfiguration.h"
#include "tests/app/FormatFixtures.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QVFormatDefinition format(const std::string& name, const std::string& text)
{
    // Builds the renderer's definition from the dictionary of a fixture export format with
    // clipboard output in the web group.
    return QVFormatDefinition(*formatfixtures::exportFormat(name, "clipboard", "web", text).dictionary());
}

// Runs into the template engine's step limit: a long time for no text.
QVFormatDefinition slowFormat(const std::string& name)
{
    std::string text = "{{hexColor(color)}}";
    // Each level wraps the previous text in one more loop over colorValues, so the work grows with
    // the product of ten loop lengths while the output stays empty.
    for (int level = 0; level < 10; ++level)
        text = "{{#each(colorValues)}}" + text + "{{/each(colorValues)}}";
    return format(name, text);
}

QVFormatDefinition hexFormat(const std::string& name)
{
    return format(name, "{{hexColor(color)}}");
}

class NJFormatRendererTest : public ::testing::Test {
protected:
    // The default Mustache configuration is shared, so setting it to text content here holds for
    // every test that follows.
    NJFormatRendererTest() { MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText); }

    void render(const Color& color, QVFormatList formats)
    {
        // The colour goes into the processor before the call so that the render reads this
        // colour's values.
        m_processor.updateColorValuesWithColor(color);
        m_renderer->render(m_processor, std::move(formats));
    }
    // Delivers texts as they come until the named one is there; false when it is not
    // there within 10 s.
    bool waitForText(const std::string& name)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            // Texts reach m_texts through the event loop, so it is pumped in 5 ms slices between
            // checks of the collected names.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            for (const auto& [rendered, text] : m_texts) {
                if (rendered == name)
                    return true;
            }
        }
        return false;
    }
    // Gives the first render time to reach the slow format before the test acts.
    static void whileTheSlowFormatRenders() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, text] : m_texts)
            names.push_back(name);
        return names;
    }

    // QCoreApplication keeps references to argc and argv, so they are members declared before
    // m_app and live at least as long as it does.
    int m_argc = 1;
    char m_name[8] = "vendrel";
    char* m_argv[1] = {m_name};
    QCoreApplication m_app{m_argc, m_argv};
    QVFormatProcessor m_processor;
    std::vector<std::pair<std::string, std::string>> m_texts;
    // Declared last, so it is destroyed first, before the texts and the application its callback
    // depends on.
    std::unique_ptr<NJFormatRenderer> m_renderer = std::make_unique<NJFormatRenderer>(
        [this](std::vector<NJFormatRenderer::Text> texts) {
            // Each batch is appended in delivery order, with the strings moved out of the batch.
            for (NJFormatRenderer::Text& text : texts)
                m_texts.emplace_back(std::move(text.name), std::move(text.text));
        });
};

} // namespace

TEST_F(NJFormatRendererTest, ASlowFormatRendersAfterTheOthersWhereverItStands)
{
    // Slow formats stand first and third, with the quick hex formats between them.
    render(Color::sRGB(1, 0.5, 0), {slowFormat("Slow"), hexFormat("HEX"), slowFormat("Slower"), hexFormat("CSS")});
    ASSERT_TRUE(m_renderer->waitForDone(std::chrono::seconds(20)));
    // The quick formats arrive in list order, then the slow ones, also in list order.
    EXPECT_EQ(names(), (std::vector<std::string>{"HEX", "CSS", "Slow", "Slower"}));
    // Green 0.5 × 255 = 127.5 rounds to 128, which is 0x80, so orange reads ff8000.
    EXPECT_EQ(m_texts.front().second, "0xff8000");
}

TEST_F(NJFormatRendererTest, ANewColourStopsTheFormatUnderWayForTheColourLeft)
{
    render(Color::sRGB(1, 0, 0), {slowFormat("Slow"), hexFormat("HEX")});
    whileTheSlowFormatRenders();
    const Clock::time_point moved = Clock::now();
    render(Color::sRGB(0, 0, 1), {hexFormat("HEX")});
    ASSERT_TRUE(waitForText("HEX"));
    // The slow format alone takes most of a second.
    EXPECT_LT(Clock::now() - moved, std::chrono::milliseconds(300));
    // Only the blue HEX text is expected, so nothing from the red render reaches the callback
    // after the second render call.
    EXPECT_EQ(m_texts, (std::vector<std::pair<std::string, std::string>>{{"HEX", "0x0000ff"}}));
}

TEST_F(NJFormatRendererTest, TheRendererEndsWithoutWaitingForTheFormatUnderWay)
{
    render(Color::sRGB(1, 0, 0), {slowFormat("Slow")});
    whileTheSlowFormatRenders();
    const Clock::time_point start = Clock::now();
    // Destroying the renderer while the slow format runs must return within 300 ms.
    m_renderer.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
}
