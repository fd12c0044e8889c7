#include "NJFormatRenderer.h"

#include "formats/processor/QVFormatProcessor.h"

NJFormatRenderer::NJFormatRenderer(Receiver receiver, QObject* parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
    , m_thread([this](std::stop_token stop) { run(std::move(stop)); })
{
}

NJFormatRenderer::~NJFormatRenderer()
{
    cancel();
}

std::string NJFormatRenderer::renderFormat(QVFormatProcessor& processor, const QVFormatDefinition& format)
{
    processor.updateFormatParameters(format);
    return processor.renderFormat(format.exportFormat()).value_or(std::string());
}

void NJFormatRenderer::render(const QVFormatProcessor& processor, QVFormatList formats)
{
    std::unique_ptr<QVFormatProcessor> copy = processor.copy();
    const std::lock_guard lock(m_mutex);
    m_job = Job{++m_generation, std::move(copy), std::move(formats)};
    m_rendered.clear();
    m_rendering = true;
    m_changed.notify_all();
}

void NJFormatRenderer::cancel()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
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
    deliver();
    return done;
}

void NJFormatRenderer::run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [this] { return m_job.has_value(); })) {
        std::optional<Job> job = std::exchange(m_job, std::nullopt);
        lock.unlock();
        renderJob(*job);
        job.reset();
        lock.lock();
    }
}

void NJFormatRenderer::renderJob(Job& job)
{
    for (const QVFormatDefinition& format : job.formats) {
        {
            const std::lock_guard lock(m_mutex);
            if (job.generation != m_generation)
                return;
        }
        std::string text = renderFormat(*job.processor, format);
        QString shown = QString::fromStdString(text).simplified().left(kShownLength);
        const std::lock_guard lock(m_mutex);
        if (job.generation != m_generation)
            return;
        m_rendered.push_back({format.name(), std::move(text), std::move(shown)});
        if (!std::exchange(m_deliveryPosted, true))
            QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }
    const std::lock_guard lock(m_mutex);
    if (job.generation == m_generation) {
        m_rendering = false;
        m_changed.notify_all();
    }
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
