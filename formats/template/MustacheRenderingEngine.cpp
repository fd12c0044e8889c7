/*
 * Renders a parsed template into one string buffer by visiting its nodes. Thread-local counters
 * bound nesting depth, total steps and output bytes across the outermost rendering and every
 * rendering nested in it. visitTemplateAST checks those bounds and hands a template of another
 * content type to a fresh engine. Otherwise it dispatches text and variable nodes directly and
 * other nodes through their visitor hook. Tags evaluate their expression and then either take a
 * fast path for plain values, when the context has no tag delegates, or go through the delegates
 * and MustacheValueRendering. Sections re-enter visitTemplateAST with m_context swapped by
 * ContextScope, so m_context names the context of the content being rendered.
 */
#include "MustacheRenderingEngine.h"

#include "MustacheError.h"
#include "MustacheEscaping.h"
#include "MustacheExpressionInvocation.h"
#include "MustacheInheritablePartialNode.h"
#include "MustacheInheritableSectionNode.h"
#include "MustachePartialNode.h"
#include "MustacheRendering.h"
#include "MustacheSectionTag.h"
#include "MustacheStopRequest.h"
#include "MustacheTagDelegate.h"
#include "MustacheTextNode.h"
#include "MustacheValueRendering.h"
#include "MustacheVariableTag.h"

#include "foundation/NumberObject.h"

#include <utility>

namespace {

// Bytes reserved up front for the outermost rendering's buffer.
constexpr std::size_t kInitialBufferCapacity = 1024;

// Levels of visitTemplateAST active on this thread, across every engine; zero means no rendering
// is under way.
thread_local int renderingDepth = 0;

// What the outermost rendering of this thread has done so far, nested renderings included.
thread_local std::size_t renderingWork = 0;
thread_local std::size_t renderingOutput = 0;

// Counts one level of nested rendering for as long as it lives.
class DepthGuard {
public:
    DepthGuard()
    {
        // Entering the outermost level resets both counters, so each top-level rendering starts
        // with the full work and output budgets.
        if (renderingDepth++ == 0) {
            renderingWork = 0;
            renderingOutput = 0;
        }
    }
    // The depth is restored on every exit from the visit, early error returns included.
    ~DepthGuard() { --renderingDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    // The outermost rendering is not nested in anything.
    bool exceeded() const { return renderingDepth - 1 > MustacheRenderingEngine::kMaximumDepth; }
};

// Pushes a content type on the thread's stack for as long as it lives, unless `pushed`
// says the engine's own type, the same, is on top already.
class ContentTypeScope {
public:
    // m_owns is fixed at construction, so only the scope that pushed pops and clears the flag;
    // nested visits in the same engine see the flag set and do nothing.
    ContentTypeScope(MustacheContentType contentType, bool& pushed) : m_pushed(pushed), m_owns(!pushed)
    {
        if (!m_owns)
            return;
        MustacheRendering::pushCurrentContentType(contentType);
        m_pushed = true;
    }
    ~ContentTypeScope()
    {
        if (!m_owns)
            return;
        MustacheRendering::popCurrentContentType();
        m_pushed = false;
    }
    ContentTypeScope(const ContentTypeScope&) = delete;
    ContentTypeScope& operator=(const ContentTypeScope&) = delete;

private:
    bool& m_pushed;
    bool m_owns;
};

// Renders in another context for as long as it lives.
class ContextScope {
public:
    ContextScope(const MustacheContext*& current, const MustacheContext& context)
        : m_current(current), m_saved(std::exchange(current, &context)) {}
    ~ContextScope() { m_current = m_saved; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    const MustacheContext*& m_current;
    const MustacheContext* m_saved;
};

// The tag delegates of a context, oldest first; the values keep them alive.
struct TagDelegates {
    // The stack is copied as values so that each delegate stays alive while raw pointers to it are
    // in use; values that are not tag delegates are skipped.
    explicit TagDelegates(const MustacheContext& context) : values(context.tagDelegateStack())
    {
        for (const Value& value : values) {
            if (const auto* delegate = dynamic_cast<const MustacheTagDelegate*>(value.object()))
                delegates.push_back(delegate);
        }
    }

    std::vector<Value> values;
    std::vector<const MustacheTagDelegate*> delegates;
};

// Fails the rendering with "Rendering <verb> more than <bound> <unit>".
bool exceeded(const char* verb, std::size_t bound, const char* unit, Error* error)
{
    // With bound 500 and unit "steps", the message reads "Rendering takes more than 500 steps".
    setMustacheError(error, makeMustacheError(MustacheErrorCodeRenderingError, "Rendering " + std::string(verb)
                                                  + " more than " + std::to_string(bound) + " " + unit));
    // Always false, so a bound check can return its result directly.
    return false;
}

// Add to the measures of the rendering; false with the error once one passes its bound
// or the rendering is asked to stop.
bool withinWorkBound(std::size_t work, Error* error)
{
    // A stop request fails the rendering before this work is even counted.
    if (MustacheStopRequest::currentStopRequested()) {
        setMustacheError(error, makeMustacheError(MustacheErrorCodeRenderingError, "Rendering was stopped"));
        return false;
    }
    renderingWork += work;
    return renderingWork <= MustacheRenderingEngine::kMaximumWork
        || exceeded("takes", MustacheRenderingEngine::kMaximumWork, "steps", error);
}

bool withinOutputBound(std::size_t bytes, Error* error)
{
    // The total keeps growing past the bound, so the call that first passes it and every later
    // call fail.
    renderingOutput += bytes;
    return renderingOutput <= MustacheRenderingEngine::kMaximumOutput
        || exceeded("produces", MustacheRenderingEngine::kMaximumOutput, "bytes", error);
}

} // namespace

// m_context starts at the base context, which m_baseContext keeps alive; scopes later point it at
// other contexts for a while.
MustacheRenderingEngine::MustacheRenderingEngine(MustacheContentType contentType, MustacheContextPtr context)
    : m_contentType(contentType), m_baseContext(std::move(context)), m_context(m_baseContext.get())
{
}

std::unique_ptr<MustacheRenderingEngine> MustacheRenderingEngine::renderingEngineWithContentType(
    MustacheContentType contentType, MustacheContextPtr context)
{
    return std::make_unique<MustacheRenderingEngine>(contentType, std::move(context));
}

std::optional<std::string> MustacheRenderingEngine::renderTemplateAST(const MustacheTemplateAST& ast,
                                                                        bool& HTMLSafe, Error* error)
{
    // The buffer is reused across calls: it is cleared first and moved out on success.
    m_buffer.clear();
    // Nested renderings are mostly short: only the outermost one starts with room.
    if (renderingDepth == 0)
        m_buffer.reserve(kInitialBufferCapacity);
    if (!visitTemplateAST(ast, error))
        return std::nullopt;
    // An HTML engine marks its output HTML-safe and a text engine does not, which tells an HTML
    // caller in renderInOtherEngine to escape it.
    HTMLSafe = m_contentType == MustacheContentTypeHTML;
    return std::move(m_buffer);
}

bool MustacheRenderingEngine::visitTemplateAST(const MustacheTemplateAST& ast, Error* error)
{
    // The guard is built before the check so that the count unwinds correctly on the error return.
    const DepthGuard depth;
    if (depth.exceeded()) {
        setMustacheError(error, makeMustacheError(MustacheErrorCodeRenderingError,
                                                  "Rendering is nested more than "
                                                      + std::to_string(kMaximumDepth) + " levels deep"));
        return false;
    }
    // The nested engine's visit counts another level of depth, so each switch of content type uses
    // two levels.
    if (ast.contentType() != m_contentType)
        return renderInOtherEngine(ast, error);
    // Each visit costs one step plus one per top-level node; for example, a 3-node section
    // rendered for 10 items costs 40 steps.
    if (!withinWorkBound(1 + ast.templateASTNodes().size(), error))
        return false;
    // Pushed only after the checks pass, and popped on every return below.
    const ContentTypeScope contentType(ast.contentType(), m_contentTypePushed);
    // With inheritable partials in the context, each node may be replaced by its resolved
    // counterpart, so every node goes through its visitor hook instead of the switch below.
    if (m_context->rendersInheritablePartials()) {
        for (const MustacheTemplateASTNodePtr& node : ast.templateASTNodes()) {
            if (!m_context->resolveTemplateASTNode(node)->acceptTemplateASTVisitor(*this, error))
                return false;
        }
        return true;
    }
    for (const MustacheTemplateASTNodePtr& node : ast.templateASTNodes()) {
        bool rendered = false;
        // Text and variable tags are handled here directly; other kinds go through
        // acceptTemplateASTVisitor, which calls back into the visit methods of this engine.
        switch (node->kind()) {
        case MustacheTemplateASTNode::Kind::Text:
            rendered = visitTextNode(static_cast<const MustacheTextNode&>(*node), error);
            break;
        case MustacheTemplateASTNode::Kind::VariableTag:
            rendered = visitVariableTag(static_cast<const MustacheVariableTag&>(*node), error);
            break;
        case MustacheTemplateASTNode::Kind::Other:
            rendered = node->acceptTemplateASTVisitor(*this, error);
            break;
        }
        if (!rendered)
            return false;
    }
    return true;
}

bool MustacheRenderingEngine::renderInOtherEngine(const MustacheTemplateAST& ast, Error* error)
{
    // The nested engine shares the current context but renders into its own buffer, and at depth
    // above zero it reserves no room.
    MustacheRenderingEngine engine(ast.contentType(), m_context->shared_from_this());
    bool HTMLSafe = false;
    std::optional<std::string> rendering = engine.renderTemplateAST(ast, HTMLSafe, error);
    if (!rendering)
        return false;
    // Text output embedded in HTML is escaped, so "a&b" becomes "a&amp;b"; HTML output inside a
    // text engine is kept as it is.
    if (m_contentType == MustacheContentTypeHTML && !HTMLSafe)
        m_buffer += MustacheEscaping::escapeHTML(*rendering);
    else
        m_buffer += *rendering;
    return true;
}

bool MustacheRenderingEngine::visitTextNode(const MustacheTextNode& node, Error* error)
{
    // The size is checked before appending, so a text node past the bound adds nothing.
    if (!withinOutputBound(node.text().size(), error))
        return false;
    m_buffer += node.text();
    return true;
}

bool MustacheRenderingEngine::visitVariableTag(const MustacheVariableTag& tag, Error* error)
{
    return visitTag(tag, true, *tag.expression(), tag.escapesHTML(), error);
}

bool MustacheRenderingEngine::visitSectionTag(const MustacheSectionTag& tag, Error* error)
{
    // Sections pass escapesHTML as true, so in an HTML engine the delegates' path escapes their
    // output unless it is marked safe.
    return visitTag(tag, false, *tag.expression(), true, error);
}

bool MustacheRenderingEngine::visitPartialNode(const MustachePartialNode& node, Error* error)
{
    // A partial with no template renders nothing and succeeds.
    const MustacheTemplateASTPtr ast = node.templateAST();
    return !ast || visitTemplateAST(*ast, error);
}

bool MustacheRenderingEngine::visitInheritablePartialNode(const MustacheInheritablePartialNode& node,
                                                            Error* error)
{
    // The partial renders in a context that also holds this node; resolveTemplateASTNode can then
    // replace the partial's nodes with their resolved counterparts for as long as the scope lasts.
    const MustacheContextPtr context = m_context->contextByAddingInheritablePartialNode(
        std::static_pointer_cast<const MustacheInheritablePartialNode>(node.shared_from_this()));
    const ContextScope scope(m_context, *context);
    return visitPartialNode(*node.partialNode(), error);
}

bool MustacheRenderingEngine::visitInheritableSectionNode(const MustacheInheritableSectionNode& node,
                                                            Error* error)
{
    return visitTemplateAST(*node.templateAST(), error);
}

bool MustacheRenderingEngine::visitTag(const MustacheTag& tag, bool isVariable,
                                         const MustacheExpression& expression, bool escapesHTML, Error* error)
{
    MustacheExpressionInvocation invocation;
    invocation.setContext(m_context);
    invocation.setExpression(&expression);
    // An expression that fails to evaluate fails the tag with the invocation's error.
    if (!invocation.invokeReturningError(error))
        return false;

    // A protected value is added as a hidden object to a derived context, which is used for the
    // rest of this tag.
    const MustacheContextPtr hiding = invocation.valueIsProtected()
        ? m_context->contextByAddingHiddenObject(invocation.value())
        : nullptr;
    const MustacheContext& context = hiding ? *hiding : *m_context;
    // Delegates must see every value, so the fast path runs only without them; nullopt from
    // renderValue falls through to the general path.
    if (!context.hasTagDelegates()) {
        if (const std::optional<bool> rendered = renderValue(tag, isVariable, invocation.value(), context, escapesHTML,
                                                             error))
            return *rendered;
    }
    return renderThroughDelegates(tag, invocation.value(), context, escapesHTML, error);
}

bool MustacheRenderingEngine::renderThroughDelegates(const MustacheTag& tag, Value value,
                                                       const MustacheContext& context, bool escapesHTML,
                                                       Error* error)
{
    const TagDelegates tagDelegates(context);
    // Delegates are asked newest first, each one seeing the value the previous one returned.
    for (auto delegate = tagDelegates.delegates.rbegin(); delegate != tagDelegates.delegates.rend(); ++delegate)
        value = (*delegate)->mustacheTagWillRenderObject(tag, value);

    const Value renderingObject = MustacheRendering::renderingObjectForObject(value);
    std::string rendering;
    bool HTMLSafe = false;
    // Variable tags always render, and a section renders when its value's truth differs from its
    // inversion; for example, a false value renders an inverted section.
    const bool renders = tag.type() == MustacheTagTypeVariable
        || MustacheValueRendering::boolValue(renderingObject) != tag.isInverted();
    if (renders) {
        Error renderingError;
        std::optional<std::string> result = MustacheValueRendering::render(
            renderingObject, tag, false, context.shared_from_this(), HTMLSafe, renderingError);
        if (!result) {
            // A failure is reported to every delegate, oldest first, before the error is passed to
            // the caller.
            for (const MustacheTagDelegate* delegate : tagDelegates.delegates)
                delegate->mustacheTagDidFailRenderingObject(tag, value, renderingError);
            setMustacheError(error, std::move(renderingError));
            return false;
        }
        rendering = std::move(*result);
    }
    // A section that does not render leaves the text empty, and the delegates are still told that
    // it rendered.
    if (escapesHTML && m_contentType == MustacheContentTypeHTML && !HTMLSafe)
        rendering = MustacheEscaping::escapeHTML(rendering);
    // Only variable tags count their output against the bound here.
    if (tag.type() == MustacheTagTypeVariable && !withinOutputBound(rendering.size(), error))
        return false;
    m_buffer += rendering;
    // Delegates hear of the rendering oldest first, after it has been appended.
    for (const MustacheTagDelegate* delegate : tagDelegates.delegates)
        delegate->mustacheTagDidRenderObject(tag, value, rendering);
    return true;
}

// Values of foundation's own kinds, with no tag delegate to tell, render straight into
// the buffer, sections in this engine; they render as MustacheValueRendering renders
// them. Nullopt for the values it leaves to the general path.
std::optional<bool> MustacheRenderingEngine::renderValue(const MustacheTag& tag, bool isVariable,
                                                           const Value& value, const MustacheContext& context,
                                                           bool escapesHTML, Error* error)
{
    const Value::Kind kind = value.kind();
    // Objects may render themselves, so they always take the general path.
    if (kind == Value::Kind::Object)
        return std::nullopt;
    if (isVariable) {
        // A list in a variable tag renders its items one by one: the general path.
        if (kind == Value::Kind::Array)
            return std::nullopt;
        // The output is measured afterwards from the buffer's growth, so it is appended before the
        // bound is checked.
        const std::size_t start = m_buffer.size();
        // Strings and other descriptions are escaped as the tag asks, while nil and null add
        // nothing.
        if (kind == Value::Kind::String)
            appendText(*value.string(), escapesHTML);
        else if (kind == Value::Kind::Number)
            value.number()->appendDescription(m_buffer); // digits, signs, dots and letters only
        else if (kind != Value::Kind::Nil && kind != Value::Kind::Null)
            appendText(value.description(), escapesHTML);
        return withinOutputBound(m_buffer.size() - start, error);
    }

    // Only visitSectionTag passes isVariable as false, so the tag here is a section tag.
    const MustacheTemplateAST& content = *static_cast<const MustacheSectionTag&>(tag).templateAST();
    // Content of the other content type is left to the general path.
    if (content.contentType() != m_contentType)
        return std::nullopt;
    // A section whose value's truth equals its inversion renders nothing: a false value in a
    // normal section, or a true one in an inverted section.
    if (MustacheValueRendering::boolValue(value) == tag.isInverted())
        return true;
    // Inverted sections and numbers render their content in the unchanged context, because a
    // number is never pushed onto the context.
    if (tag.isInverted() || kind == Value::Kind::Number)
        return renderContent(content, context, error);
    if (kind == Value::Kind::Array)
        return renderItems(tag, content, *value.array(), context, error);
    // Any other true value, such as a string or a dictionary, is pushed onto the context for the
    // content.
    return renderContent(content, *context.contextByAddingObject(value), error);
}

bool MustacheRenderingEngine::renderContent(const MustacheTemplateAST& content, const MustacheContext& context,
                                              Error* error)
{
    const ContextScope scope(m_context, context);
    return visitTemplateAST(content, error);
}

bool MustacheRenderingEngine::renderItems(const MustacheTag& tag, const MustacheTemplateAST& content,
                                            const std::vector<Value>& items, const MustacheContext& context,
                                            Error* error)
{
    // The output of every item is appended first, then escaped all at once afterwards if needed.
    const std::size_t start = m_buffer.size();
    const bool contentSafe = m_contentType == MustacheContentTypeHTML;
    // Combined from each item's safety by addItemEscaping; it stays unset after an empty list.
    std::optional<bool> allSafe;
    MustacheContextPtr itemContext;
    MustacheContextPtr sharedContext;
    for (const Value& item : items) {
        bool itemSafe = contentSafe;
        switch (item.kind()) {
        case Value::Kind::Object: {
            Error renderingError;
            itemSafe = false;
            // The context's shared pointer is taken only once, on the first object item.
            if (!sharedContext)
                sharedContext = context.shared_from_this();
            // An object item renders itself and reports its own safety through itemSafe.
            std::optional<std::string> rendering = MustacheValueRendering::render(item, tag, true, sharedContext,
                                                                                    itemSafe, renderingError);
            if (!rendering) {
                setMustacheError(error, std::move(renderingError));
                return false;
            }
            m_buffer += *rendering;
            break;
        }
        // A nil item renders the content in the section's own context, adding nothing to it.
        case Value::Kind::Nil:
            if (!renderContent(content, context, error))
                return false;
            break;
        default:
            // The previous item context is handed back to contextByAddingItem when the next one is
            // made.
            itemContext = context.contextByAddingItem(item, std::move(itemContext));
            if (!renderContent(content, *itemContext, error))
                return false;
        }
        MustacheValueRendering::addItemEscaping(allSafe, itemSafe);
    }
    // In an HTML engine, the whole list's output is escaped unless every item was safe; an empty
    // list leaves allSafe unset, so its empty output goes through the escape too.
    if (contentSafe && !allSafe.value_or(false)) {
        const std::string rendering = m_buffer.substr(start);
        m_buffer.resize(start);
        MustacheEscaping::appendEscapedHTML(m_buffer, rendering);
    }
    return true;
}

void MustacheRenderingEngine::appendText(std::string_view text, bool escapesHTML)
{
    // Escapes only when the tag asks for it and this engine produces HTML.
    if (escapesHTML && m_contentType == MustacheContentTypeHTML)
        MustacheEscaping::appendEscapedHTML(m_buffer, text);
    else
        m_buffer += text;
}
