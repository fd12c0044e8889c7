/*
 * Renders export texts on one worker thread that sleeps on m_changed until render() stores a job.
 * The worker takes the job out under the mutex and renders it without holding the lock, so
 * render() and cancel() never wait for a format. Rendered texts collect in m_rendered under the
 * mutex. Only one queued deliver() is posted at a time, and texts that arrive while it is pending
 * go out with it. A stop source shared through each job's token ends a superseded job and discards
 * its late texts.
 */
#include "NJFormatRenderer.h"

#include "formats/processor/QVFormatProcessor.h"
#include "formats/template/MustacheStopRequest.h"

NJFormatRenderer::NJFormatRenderer(Receiver receiver, QObject* parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
    , m_thread([this](std::stop_token stop) { run(std::move(stop)); })
{
}

NJFormatRenderer::~NJFormatRenderer()
{
    // cancel() stops the job under way. The jthread's destructor then requests a stop on run's
    // token, which wakes its wait and joins the thread.
    cancel();
}

std::string NJFormatRenderer::renderFormat(QVFormatProcessor& processor, const QVFormatDefinition& format)
{
    processor.updateFormatParameters(format);
    // A failed render gives an empty string, not an error.
    return processor.renderFormat(format.exportFormat()).value_or(std::string());
}

void NJFormatRenderer::render(const QVFormatProcessor& processor, QVFormatList formats)
{
    // The copy is taken before locking and on the caller's thread, so the worker only ever touches
    // its own processor.
    std::unique_ptr<QVFormatProcessor> copy = processor.copy();
    const std::lock_guard lock(m_mutex);
    // The old job's token is stopped, and a fresh source gives the new job an unstopped token.
    // Texts of the old job not yet delivered are dropped with m_rendered.
    m_stop.request_stop();
    m_stop = std::stop_source();
    m_job = Job{m_stop.get_token(), std::move(copy), std::move(formats)};
    m_rendered.clear();
    m_rendering = true;
    m_changed.notify_all();
}

void NJFormatRenderer::cancel()
{
    const std::lock_guard lock(m_mutex);
    // m_stop is not replaced here, so it stays stopped until the next render().
    m_stop.request_stop();
    m_job.reset();
    m_rendered.clear();
    m_rendering = false;
    m_changed.notify_all();
}

bool NJFormatRenderer::isRendering() const
{
    const std::lock_guard lock(m_mutex);
    return m_rendering;
}

bool NJFormatRenderer::waitForDone(std::chrono::milliseconds timeout)
{
    bool done = false;
    {
        std::unique_lock lock(m_mutex);
        done = m_changed.wait_for(lock, timeout, [this] { return !m_rendering; });
    }
    // Delivers even on timeout, so everything finished so far shows at once. A queued deliver()
    // that runs later finds the vector empty and calls nothing.
    deliver();
    return done;
}

void NJFormatRenderer::run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    // The wait returns false once the thread's own stop is requested, which ends the loop. The job
    // is moved out so that a render() during this job can queue the next one.
    while (m_changed.wait(lock, stop, [this] { return m_job.has_value(); })) {
        std::optional<Job> job = std::exchange(m_job, std::nullopt);
        lock.unlock();
        renderJob(*job);
        // The job's processor copy is destroyed before the lock is taken back.
        job.reset();
        lock.lock();
    }
}

// The first pass gives each format kTurn. If B in A, B, C overruns, A and C are handed on first,
// and then B is rendered again with no deadline. A false in the second pass means the job was
// stopped.
void NJFormatRenderer::renderJob(Job& job)
{
    // Formats that ran past their turn, to render to their end after the others.
    std::vector<const QVFormatDefinition*> late;
    for (const QVFormatDefinition& format : job.formats) {
        if (job.stop.stop_requested())
            return;
        if (!renderAndHandOn(job, format, std::chrono::steady_clock::now() + kTurn))
            late.push_back(&format);
    }
    for (const QVFormatDefinition* format : late) {
        if (!renderAndHandOn(job, *format, std::nullopt))
            return;
    }
    const std::lock_guard lock(m_mutex);
    // A stopped job leaves m_rendering alone, because its replacement has already set it.
    if (!job.stop.stop_requested()) {
        m_rendering = false;
        m_changed.notify_all();
    }
}

bool NJFormatRenderer::renderAndHandOn(Job& job, const QVFormatDefinition& format,
                                       std::optional<std::chrono::steady_clock::time_point> deadline)
{
    std::string text;
    {
        const MustacheStopRequest stop(job.stop, deadline);
        text = renderFormat(*job.processor, format);
        // An overrun throws the partial text away; the format is rendered again later from its
        // start.
        if (stop.stopRequested())
            return false;
    }
    QString shown = QString::fromStdString(text).simplified().left(kShownLength);
    const std::lock_guard lock(m_mutex);
    // Stopped while the text was made ready: it belongs to a colour the list has left.
    if (job.stop.stop_requested())
        return false;
    m_rendered.push_back({format.name(), std::move(text), std::move(shown)});
    // A call is posted only when none is pending; later texts ride along with it.
    if (!std::exchange(m_deliveryPosted, true))
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    return true;
}

void NJFormatRenderer::deliver()
{
    std::vector<Text> texts;
    {
        const std::lock_guard lock(m_mutex);
        m_deliveryPosted = false;
        texts.swap(m_rendered);
    }
    if (!texts.empty() && m_receiver)
        m_receiver(std::move(texts));
}
