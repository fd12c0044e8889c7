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
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QVFormatProcessor;

// Renders the format list's texts on a thread of its own, so that a slow format never
// holds the panel's keys. Each job renders with its own copy of the processor; the
// texts reach the receiver on the owner's thread as they are rendered, a few at a
// time. A format that runs past its turn renders again, to its end, after the others,
// so that it delays no other text. A new job, cancel or the end of the renderer stops
// the last job, the format under way at its next step.
class NJFormatRenderer final : public QObject {
    Q_OBJECT
public:
    // What a row shows of a text: its white space simplified, cut where no row reaches.
    static constexpr qsizetype kShownLength = 2048;
    // How long a format may render before the formats after it go first.
    static constexpr std::chrono::milliseconds kTurn{20};

    struct Text {
        std::string name;
        std::string text;
        QString shown;
    };
    using Receiver = std::function<void(std::vector<Text>)>;

    explicit NJFormatRenderer(Receiver receiver, QObject* parent = nullptr);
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
        std::stop_token stop;
        std::unique_ptr<QVFormatProcessor> processor;
        QVFormatList formats;
    };

    void run(std::stop_token stop);
    void renderJob(Job& job);
    // Renders the format and hands its text on; false when it was stopped before its end.
    bool renderAndHandOn(Job& job, const QVFormatDefinition& format,
                         std::optional<std::chrono::steady_clock::time_point> deadline);
    // Hands the texts rendered so far to the receiver; on the owner's thread.
    void deliver();

    Receiver m_receiver;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    // Guarded by m_mutex; m_stop stops the last job.
    std::stop_source m_stop;
    std::optional<Job> m_job;
    bool m_rendering = false;
    bool m_deliveryPosted = false;
    std::vector<Text> m_rendered;
    // Last, so that it stops before the state it uses goes.
    std::jthread m_thread;
};
