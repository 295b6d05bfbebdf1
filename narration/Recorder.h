#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class Presentation;
struct PresentEvent;

// Records a presentation while it runs: every change it shows, with its
// time, and the microphone's voice, into a recording's folder (Recording.h),
// written as they come. The voice is read on a thread of its own. Without a
// microphone the recording goes on silent. A microphone that goes, a disk
// that fills or the length limit stop what they must and keep the rest;
// each is said once through noted().
class Recorder : public QObject {
    Q_OBJECT
public:
    // An hour: 345 MB of voice, and longer than any talk about one play.
    static constexpr double Limit = 3600;
    // The limit is said this long before it is reached.
    static constexpr double Warning = 300;

    Recorder(Presentation &session, QString folder, QObject *parent = nullptr);
    ~Recorder() override;

    // Makes the folder and starts; empty, or why nothing is recorded.
    [[nodiscard]] QString Start();
    // Ends the recording (at once; nothing more is written after it).
    void Stop();
    bool IsRecording() const { return recording_; }
    const QString &Folder() const { return folder_; }
    // Seconds since the start.
    double Elapsed() const;
    // The loudest sample of the last block, 0..1; negative while no
    // microphone is heard.
    double Level() const;
    // Until the microphone's first block (a second or two) it is opening.
    bool MicrophoneOpening() const { return opening_; }
    // What went wrong, each said once; empty when all went well.
    const QStringList &Problems() const { return problems_; }
    // The team's picture, whose proportions the pen's strokes were drawn on:
    // they are kept on the court's own places, so that a video of any size
    // and view draws them where they were. 1920 x 1080 unless set.
    void SetPictureSize(std::function<QSize()> size) { pictureSize_ = std::move(size); }
    // Tests set a short limit.
    void SetLimit(double seconds, double warning);

signals:
    void noted(const QString &text);

private:
    void happened(const PresentEvent &event);
    bool append(const QByteArray &line);
    void capture();
    void poll();
    void problem(const QString &text);
    void stopWith(const QString &text);

    Presentation &session_;
    QString folder_;
    double clockStart_ = 0;     // the session's clock at the start
    qint64 wallStart_ = 0;      // the microphone's clock at the start
    std::function<QSize()> pictureSize_;
    double limit_ = Limit;
    double warning_ = Warning;
    bool warned_ = false;
    bool recording_ = false;
    QStringList problems_;
    QTimer poll_;

    std::mutex write_;          // the events file, from both threads
    int events_ = -1;
    int voice_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};   // a write failed: stop
    std::atomic<int> level_{-1};        // per mille
    std::atomic<bool> opening_{true};
    std::mutex said_;                   // what the thread has to say
    QString threadSays_;
    QString writeFailure_;
    std::thread thread_;
};
