/*
 * Runs a Recorder alongside a presentation and ties their ends together. Start() begins presenting
 * first, since the recorder needs the session this creates; a timer then refreshes the mark on
 * that session ten times a second. The presentation's ended signal stops the recorder and
 * announces its folder, while an event filter on the board's window catches a close during
 * recording.
 */
#include "narration/RecordedPresenting.h"

#include "dialogs/Dialogs.h"
#include "model/FrameStore.h"
#include "narration/Recorder.h"
#include "narration/Recording.h"
#include "present/Presentation.h"
#include "present/PresentationMode.h"
#include "present/PresenterView.h"
#include "present/PresentingView.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QStandardPaths>
#include <QWidget>

#include <cmath>

RecordedPresenting::RecordedPresenting(PresentationMode &presenting, const FrameStore &store, Dialogs &dialogs,
                                       PresentationMode::Board board, QObject *parent)
    : QObject(parent), presenting_(presenting), store_(store), dialogs_(dialogs), window_(board.window)
{
    if (board.item) {
        // The frame and the step time are read when the item is triggered; without a function for
        // it a step takes 1 second.
        connect(board.item, &QAction::triggered, this, [this, spf = board.secondsPerFrame] {
            Start(store_.CurrentFrame, spf ? spf() : 1);
        });
    }
    connect(&presenting_, &PresentationMode::ended, this, &RecordedPresenting::ended);
    mark_.setInterval(100);
    connect(&mark_, &QTimer::timeout, this, &RecordedPresenting::showMark);
    if (window_)
        window_->installEventFilter(this);
}

RecordedPresenting::~RecordedPresenting() = default;

bool RecordedPresenting::IsRecording() const
{
    return recorder_ && recorder_->IsRecording();
}

void RecordedPresenting::Start(int frame, double secondsPerFrame)
{
    if (presenting_.IsPresenting())
        return;
    presenting_.Start(frame, secondsPerFrame);
    Presentation *session = presenting_.Session();
    if (!session)
        return;
    const QString otherwise = unsavedFolder_.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : unsavedFolder_;
    recorder_ = std::make_unique<Recorder>(*session, Recording::NewFolder(store_.DataFileName, otherwise,
                                                                        QDateTime::currentDateTime()));
    // Presenting goes on without a recorder when this fails; with recorder_ empty, ended() then
    // announces nothing.
    if (const QString why = recorder_->Start(); !why.isEmpty()) {
        recorder_.reset();
        session->SetNote(why + QStringLiteral("録音せずにプレゼンテーションを続けます。"));
        return;
    }
    // The team's window as it stands when a stroke is drawn (it may move
    // to another screen meanwhile).
    recorder_->SetPictureSize([this] {
        const PresentingView *team = presenting_.TeamView();
        return team ? team->size() : QSize(1920, 1080);
    });
    // Connecting after Start() loses nothing: the recorder's later notes come from its timer,
    // which cannot fire before this method returns.
    connect(recorder_.get(), &Recorder::noted, session, &Presentation::SetNote);
    showMark();
    mark_.start();
}

void RecordedPresenting::showMark()
{
    Presentation *session = presenting_.Session();
    if (!session || !recorder_)
        return;
    // The recorder can stop itself, at its limit or on a failed write, while presenting goes on.
    // It is kept, so that ended() can still announce the folder.
    if (!recorder_->IsRecording()) {
        session->SetRecordingMark(QStringLiteral("録音停止"), -1);
        mark_.stop();
        return;
    }
    const QString time = PresenterView::ElapsedText(qint64(recorder_->Elapsed() * 1000));
    // A level of 0 is silence; below 0 there is no sound to measure, as the microphone is still
    // opening or has failed.
    const double level = recorder_->Level();
    const QString mark = level >= 0                         ? QStringLiteral("録音中 %1").arg(time)
                         : recorder_->MicrophoneOpening() ? QStringLiteral("録音中 %1（マイクを準備中）").arg(time)
                                                          : QStringLiteral("録音中 %1（音声なし）").arg(time);
    session->SetRecordingMark(mark, level);
}

void RecordedPresenting::ended()
{
    mark_.stop();
    if (!recorder_)
        return;
    // Stop() comes before Problems(), because it can add the recording thread's last message.
    recorder_->Stop();
    const QString folder = recorder_->Folder();
    const QStringList problems = recorder_->Problems();
    recorder_.reset();
    emit recorded(folder, problems);
}

bool RecordedPresenting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close && IsRecording()) {
        if (!dialogs_.AskYesNo(QuitQuestion())) {
            event->ignore();
            // Returning true keeps the close from the window, so the board stays open.
            return true;
        }
        // What was recorded stays in its folder; presenting ends, offering
        // nothing, before the board closes: a presenting window left open
        // would keep the program running after its board has gone.
        recorder_.reset();
        mark_.stop();
        // recorder_ is already empty, so an ended signal from End() announces nothing.
        presenting_.End();
    }
    return QObject::eventFilter(watched, event);
}
