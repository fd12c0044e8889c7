#pragma once

#include "formats/QVFormatDefinition.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QVFormatProcessor;

// Renders the format list's texts on a thread of its own, so that a format that takes
// seconds never holds the panel's keys. Each job renders with its own copy of the
// processor; the texts reach the receiver on the owner's thread, in list order, a few
// at a time. A new job, or cancel, drops what the last one had not rendered: only the
// format under way runs to its end.
class NJFormatRenderer final : public QObject {
    Q_OBJECT
public:
    // What a row shows of a text: its white space simplified, cut where no row reaches.
    static constexpr qsizetype kShownLength = 2048;

    struct Text {
        std::string name;
        std::string text;
        QString shown;
    };
    using Receiver = std::function<void(std::vector<Text>)>;

    explicit NJFormatRenderer(Receiver receiver, QObject* parent = nullptr);
    // Waits for the format under way.
    ~NJFormatRenderer() override;

    // The format's text with the processor, set to the format first.
    static std::string renderFormat(QVFormatProcessor& processor, const QVFormatDefinition& format);

    void render(const QVFormatProcessor& processor, QVFormatList formats);
    void cancel();
    bool isRendering() const;
    // Waits up to the timeout for the job to end, then hands over what was rendered;
    // true when the job has ended.
    bool waitForDone(std::chrono::milliseconds timeout);

private:
    struct Job {
        unsigned long generation = 0;
        std::unique_ptr<QVFormatProcessor> processor;
        QVFormatList formats;
    };

    void run(std::stop_token stop);
    void renderJob(Job& job);
    // Hands the texts rendered so far to the receiver; on the owner's thread.
    void deliver();

    Receiver m_receiver;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    // Guarded by m_mutex.
    unsigned long m_generation = 0;
    std::optional<Job> m_job;
    bool m_rendering = false;
    bool m_deliveryPosted = false;
    std::vector<Text> m_rendered;
    // Last, so that it stops before the state it uses goes.
    std::jthread m_thread;
};
