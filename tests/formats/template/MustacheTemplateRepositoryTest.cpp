/*
 * Exercises Mustache template compilation and rendering through repositories built from strings,
 * dictionaries, directories, file URLs, the resource bundle and a custom data source. Each test
 * renders a data Value and compares the text or the Error returned. The default configuration is
 * shared by the whole process, so a test that changes it holds a DefaultContentTypeGuard for its
 * duration. A repository's configuration must be set before its first compile, because compiling
 * locks it and any later change raises an Exception. Other tests cover confining partial lookups
 * to a repository's folder, the nesting depth limit and cache reloading.
 */
#include "TemplateTestSupport.h"

#include "formats/template/MustacheError.h"
#include "formats/template/MustacheFilter.h"
#include "formats/template/MustacheRendering.h"
#include "formats/template/MustacheRenderingEngine.h"

#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Folds failure into the returned text so one EXPECT_EQ can check either outcome; a failed compile
// or render yields "<error: " followed by the Error's message and ">".
std::string renderFromString(const std::string& text, const Value& data)
{
    Error error;
    const std::optional<std::string> rendering = MustacheTemplate::renderObjectFromString(data, text, &error);
    return rendering ? *rendering : "<error: " + error.message + ">";
}

} // namespace

TEST(MustacheTemplateRepository, DefaultContentTypeGovernsLaterTemplates)
{
    // The guard lives for the whole test because the content type set below changes the default
    // configuration that later tests also use.
    const DefaultContentTypeGuard guard;
    const Value data(Dictionary{{"s", Value("<b>")}});
    // Content type decides escaping for templates compiled after it is set: text passes "<b>"
    // through unchanged, while HTML turns it into "&lt;b&gt;".
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeText);
    EXPECT_EQ(renderFromString("{{s}}", data), "<b>");
    MustacheConfiguration::defaultConfiguration().setContentType(MustacheContentTypeHTML);
    EXPECT_EQ(renderFromString("{{s}}", data), "&lt;b&gt;");
    // Compiling from the default configuration does not lock it, unlike a repository's
    // configuration in the next test.
    EXPECT_FALSE(MustacheConfiguration::defaultConfiguration().isLocked());
}

TEST(MustacheTemplateRepository, CompiledConfigurationIsLocked)
{
    auto repository = MustacheTemplateRepository::templateRepository();
    // Delimiters must be set before the first compile below, which locks the configuration.
    repository->configuration().setTagStartDelimiter("<%");
    repository->configuration().setTagEndDelimiter("%>");
    ASSERT_TRUE(repository->templateFromString("<%x%>"));
    // With only <% %> as delimiters, "{{x}}" is plain text, so data x = "1" renders as "1{{x}}".
    EXPECT_EQ(repository->templateFromString("<%x%>{{x}}")->renderObject(Value(Dictionary{{"x", Value("1")}})),
              "1{{x}}");
    try {
        repository->configuration().setContentType(MustacheContentTypeText);
        FAIL() << "no exception";
    } catch (const Exception& exception) {
        // The expected reason is built from the same description() call, so only the suffix text
        // is checked literally.
        EXPECT_EQ(exception.name(), "NSGenericException");
        EXPECT_EQ(exception.reason(), repository->configuration().description() +
                                          " was mutated after template compilation");
    }
    // Replacing the whole configuration and extending its base context are refused once it is
    // locked, just like setting the content type.
    EXPECT_THROW(repository->setConfiguration(MustacheConfiguration()), Exception);
    EXPECT_THROW(repository->configuration().extendBaseContextWithObject(Value("x")), Exception);
}

TEST(MustacheTemplateRepository, ConfigurationMisuseRaises)
{
    MustacheConfiguration configuration;
    // A fresh, unlocked configuration still rejects empty delimiters and a null base context.
    EXPECT_THROW(configuration.setTagStartDelimiter(""), Exception);
    EXPECT_THROW(configuration.setTagEndDelimiter(""), Exception);
    EXPECT_THROW(configuration.setBaseContext(nullptr), Exception);
    configuration.lock();
    // Copying a locked configuration gives an unlocked one with an equal base context, so the copy
    // can be edited where the original cannot.
    const MustacheConfiguration copy(configuration);
    EXPECT_FALSE(copy.isLocked());
    EXPECT_EQ(copy.baseContext(), configuration.baseContext());
}

TEST(MustacheTemplateRepository, MissingPartial)
{
    Error error;
    // Compilation itself fails here, because the partial's name is resolved at compile time and
    // not during rendering.
    EXPECT_FALSE(MustacheTemplate::templateFromString("{{>missing}}", &error));
    EXPECT_EQ(error, (Error{MustacheErrorDomain, MustacheErrorCodeTemplateNotFound,
                            "No such template: `missing`"}));
}

TEST(MustacheTemplateRepository, DictionaryRepository)
{
    auto repository = MustacheTemplateRepository::templateRepositoryWithDictionary(
        Dictionary{{"a", Value("{{>b}}")}, {"b", Value("x")}});
    // A dictionary repository treats its keys as template names, so {{>b}} inside "a" renders b's
    // text "x".
    EXPECT_EQ(repository->templateNamed("a")->renderObject({}), "x");

    auto recursive = MustacheTemplateRepository::templateRepositoryWithDictionary(
        Dictionary{{"a", Value("{{#down}}{{>b}}{{/down}}")}, {"b", Value("[{{>a}}]")}});
    Error error;
    // The two templates include each other, yet they compile, because each partial is expanded
    // only when its section renders.
    auto compiled = recursive->templateNamed("a", &error);
    ASSERT_TRUE(compiled) << error.message;
    const Value data(Dictionary{{"down", Value(Dictionary{{"down", Value(Dictionary{{"down", Value::boolean(false)}})}})}});
    // Trace: a enters down (dict1) and renders b as "[" + a + "]". That a enters dict2, and the
    // inner b renders "[" + a + "]" again. The innermost a finds down false and renders nothing,
    // so the output is "[[]]".
    EXPECT_EQ(compiled->renderObject(data), "[[]]");
}

TEST(MustacheTemplateRepository, EndlessRecursionIsARenderingError)
{
    auto repository = MustacheTemplateRepository::templateRepositoryWithDictionary(
        Dictionary{{"loop", Value("x{{>loop}}")}});
    Error error;
    auto compiled = repository->templateNamed("loop", &error);
    ASSERT_TRUE(compiled);
    // "loop" includes itself unconditionally. Compiling succeeds, but rendering stops once nesting
    // passes 256 levels, and the failure is reported through the Error rather than by throwing.
    EXPECT_FALSE(compiled->renderObject({}, &error));
    EXPECT_EQ(error.code, MustacheErrorCodeRenderingError);
    EXPECT_EQ(error.message, "Rendering is nested more than 256 levels deep");

    // A template that renders itself through the data is stopped the same way.
    auto self = MustacheTemplateRepository::templateRepository()->templateFromString("{{#t}}{{t}}{{/t}}");
    // Passing the template as the value of t makes {{t}} render it again inside its own section,
    // so the depth limit is reached through data alone.
    EXPECT_FALSE(self->renderObject(Value(Dictionary{{"t", Value(self)}}), &error));
    EXPECT_EQ(error.code, MustacheErrorCodeRenderingError);
}

TEST(MustacheTemplateRepository, ReloadDropsTheCache)
{
    auto repository = MustacheTemplateRepository::templateRepositoryWithDictionary(Dictionary{{"a", Value("x")}});
    // The AST pointers are compared by identity. A second lookup returns the cached AST, while
    // reloadTemplates empties the cache, so the next lookup parses again and yields a different
    // object.
    const auto first = repository->templateASTNamed("a", {}, nullptr);
    EXPECT_EQ(repository->templateASTNamed("a", {}, nullptr), first);
    repository->reloadTemplates();
    EXPECT_NE(repository->templateASTNamed("a", {}, nullptr), first);
}

TEST(MustacheTemplateRepository, RenderObjectsFromArrayLooksUpTheLastFirst)
{
    auto compiled = MustacheTemplateRepository::templateRepository()->templateFromString("{{k}}{{onlyA}}");
    // The last array element is searched first. k resolves in the second dictionary to "B", and
    // onlyA falls through to the first dictionary to "a", giving "Ba".
    EXPECT_EQ(compiled->renderObjectsFromArray({Value(Dictionary{{"k", Value("A")}, {"onlyA", Value("a")}}),
                                                Value(Dictionary{{"k", Value("B")}})}),
              "Ba");
}

TEST(MustacheTemplateRepository, DirectoryRepository)
{
    const TemplateFolder folder;
    folder.write("main.mustache", "main:{{>sub/part}}");
    // Partial names resolve relative to the including template's folder, so sub/part's
    // {{>sibling}} finds sub/sibling, while a leading slash anchors at the repository root, so
    // {{>/top}} finds top.mustache.
    folder.write("sub/part.mustache", "part:{{>sibling}}:{{>/top}}");
    folder.write("sub/sibling.mustache", "sibling");
    folder.write("top.mustache", "top");
    folder.write("other.txt", "{{x}}");
    auto repository = MustacheTemplateRepository::templateRepositoryWithDirectory(folder.path());
    Error error;
    auto compiled = repository->templateNamed("main", &error);
    ASSERT_TRUE(compiled) << error.message;
    EXPECT_EQ(compiled->renderObject({}), "main:part:sibling:top");
    EXPECT_FALSE(repository->templateNamed("absent", &error));
    EXPECT_EQ(error.message, "No such template: `absent`");

    // Reading a file by its path compiles it whatever its extension, so other.txt renders with x =
    // "X".
    EXPECT_EQ(MustacheTemplate::templateFromContentsOfFile(folder.path() / "other.txt", &error)
                  ->renderObject(Value(Dictionary{{"x", Value("X")}})),
              "X");
}

TEST(MustacheTemplateRepository, PartialsStayInsideTheRepositoryFolder)
{
    const TemplateFolder folder;
    std::filesystem::create_directories(folder.path() / "repo" / "sub");
    folder.write("secret.mustache", "secret");
    folder.write("repo/inside.mustache", "inside");
    std::filesystem::create_symlink(folder.path() / "secret.mustache", folder.path() / "repo" / "link.mustache");
    auto repository = MustacheTemplateRepository::templateRepositoryWithDirectory(folder.path() / "repo");
    const std::string outside = (folder.path() / "secret").string();
    // Each name must fail with the not-found error quoting it exactly as written. The names are a
    // parent step, a path that enters sub and then climbs past the root, the absolute path of the
    // secret file, and a symlink inside the folder that points outside.
    for (const std::string& name : {std::string("../secret"), std::string("sub/../../secret"), "/" + outside,
                                    std::string("link")}) {
        Error error;
        EXPECT_FALSE(repository->templateFromString("{{>" + name + "}}", &error)) << name;
        EXPECT_EQ(error, (Error{MustacheErrorDomain, MustacheErrorCodeTemplateNotFound,
                                "No such template: `" + name + "`"}));
    }
    // A path that dips into sub and comes back stays inside the root, so it resolves.
    EXPECT_EQ(repository->templateFromString("{{>sub/../inside}}")->renderObject({}), "inside");

    // A format's template, compiled on the program's resources, reaches no file outside them.
    std::string upwards;
    // Sixty-four "../" steps are followed by the secret's absolute path without its leading slash,
    // so merely joining paths would reach the file. The compile must still report not found.
    for (int level = 0; level < 64; ++level)
        upwards += "../";
    Error error;
    EXPECT_FALSE(MustacheTemplate::templateFromString("{{>" + upwards + outside.substr(1) + "}}", &error));
    EXPECT_EQ(error.code, MustacheErrorCodeTemplateNotFound);
}

TEST(MustacheTemplateRepository, BaseURLRepository)
{
    const TemplateFolder folder;
    // The folder name holds a space, which the base URL carries as %20, so the repository must
    // decode it to find the files.
    std::filesystem::create_directories(folder.path() / "with space" / "sub");
    folder.write("with space/main.mustache", "main:{{>sub/part}}");
    folder.write("with space/sub/part.mustache", "part:{{>../top}}:{{>/top}}:{{x}}");
    folder.write("with space/top.mustache", "top");
    folder.write("with space/broken.mustache", "{{#a}}");
    const std::string baseURL = "file://" + folder.path().string() + "/with%20space";
    auto repository = MustacheTemplateRepository::templateRepositoryWithBaseURL(baseURL);
    Error error;
    auto compiled = repository->templateNamed("main", &error);
    ASSERT_TRUE(compiled) << error.message;
    // Both {{>../top}} and {{>/top}} reach top.mustache, and {{x}} renders empty without data,
    // which leaves the trailing colon.
    EXPECT_EQ(compiled->renderObject({}), "main:part:top:top:");
    // Template IDs are the templates' URLs.
    EXPECT_FALSE(repository->templateNamed("broken", &error));
    EXPECT_EQ(error.message, "Parse error at line 1 of template " + baseURL + "/broken.mustache: Unclosed {{#a}} section");
    EXPECT_FALSE(repository->templateNamed("absent", &error));
    EXPECT_EQ(error.message, "No such template: `absent`");

    // A template read from a URL takes its file's folder as the root, so main's partials resolve
    // as they do in the repository.
    const auto fromURL = MustacheTemplate::templateFromContentsOfURL(baseURL + "/main.mustache", &error);
    ASSERT_TRUE(fromURL) << error.message;
    EXPECT_EQ(fromURL->renderObject(Value(Dictionary{{"x", Value("X")}})), "main:part:top:top:X");
    // The file's folder is the root of its repository: "../top" leaves it.
    EXPECT_FALSE(MustacheTemplate::templateFromContentsOfURL(baseURL + "/sub/part.mustache", &error));
    EXPECT_EQ(error.message, "No such template: `../top`");
    // The localhost host form with a literal, unencoded space in the path is accepted as well.
    EXPECT_EQ(MustacheTemplate::templateFromContentsOfURL("file://localhost" + folder.path().string()
                                                            + "/with space/top.mustache")
                  ->renderObject({}),
              "top");
    // Only local files can be read.
    EXPECT_FALSE(MustacheTemplateRepository::templateRepositoryWithBaseURL("https://example.com/t")
                     ->templateNamed("main", &error));
    EXPECT_EQ(error.message, "No such template: `main`");
    // A non-file URL fails with the not-found code, as the repository with a non-file base URL did
    // above.
    EXPECT_FALSE(MustacheTemplate::templateFromContentsOfURL("https://example.com/t/main.mustache", &error));
    EXPECT_EQ(error.code, MustacheErrorCodeTemplateNotFound);
}

TEST(MustacheTemplateRepository, BundleRepository)
{
    // Only the rendered output's plist opening tag is checked, and an unknown resource must fail
    // as not found.
    auto compiled = MustacheTemplateRepository::templateRepositoryWithBundle(nullptr, "plist")
                        ->templateNamed("W3CNames-Basic");
    ASSERT_TRUE(compiled);
    EXPECT_NE(compiled->renderObject({})->find("<plist"), std::string::npos);
    Error error;
    EXPECT_FALSE(MustacheTemplate::templateFromResource("NoSuchResource", nullptr, &error));
    EXPECT_EQ(error.code, MustacheErrorCodeTemplateNotFound);
}

TEST(MustacheTemplateRepository, CustomDataSource)
{
    class Source final : public MustacheTemplateRepositoryDataSource {
    public:
        // IDs exist only for "bad" and "ok". Any other name gets a nil Value.
        Value templateIDForName(MustacheTemplateRepository&, const std::string& name, const Value&) override
        {
            return name == "bad" || name == "ok" ? Value(name) : Value();
        }
        std::optional<std::string> templateStringForTemplateID(MustacheTemplateRepository&, const Value& id,
                                                               Error* error) override
        {
            if (*id.string() == "ok")
                return std::string("fine");
            *error = Error{"io", 5, "unreadable"};
            return std::nullopt;
        }
    } source;
    auto repository = MustacheTemplateRepository::templateRepository();
    // The repository receives the address of the local source, which stays alive until the test
    // ends.
    repository->setDataSource(&source);
    Error error;
    EXPECT_EQ(repository->templateNamed("ok", &error)->renderObject({}), "fine");
    EXPECT_FALSE(repository->templateNamed("bad", &error));
    EXPECT_EQ(error, (Error{"io", 5, "unreadable"}));
}

TEST(MustacheTemplateRepository, TemplatesCompiledWhileRenderingUseTheCurrentRepository)
{
    auto repository = MustacheTemplateRepository::templateRepositoryWithDictionary(Dictionary{{"p", Value("P")}});
    repository->configuration().setContentType(MustacheContentTypeText);
    // The filter compiles its argument during rendering through the static entry point that takes
    // no repository.
    const Value inner = MustacheFilter::filterWithBlock([](const Value& text) {
        const auto compiled = MustacheTemplate::templateFromString(*text.string());
        return compiled ? Value(compiled) : Value("not compiled");
    });
    auto compiled = repository->templateFromString("{{compile(text)}}");
    // The inner compile picks up the rendering repository. So {{>p}} resolves to "P", and the text
    // content type leaves "&" unescaped, giving "P<&".
    EXPECT_EQ(compiled->renderObject(Value(Dictionary{{"compile", inner}, {"text", Value("{{>p}}<{{x}}")},
                                                      {"x", Value("&")}})),
              "P<&");
    // Once rendering ends, no current repository remains set, so it is tied to the duration of a
    // render.
    EXPECT_EQ(MustacheRendering::currentTemplateRepository(), nullptr);
}
