#pragma once

#include "present/PresentationMode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class Dialogs;
class FrameStore;
class QAction;
class QWidget;
class Recorder;

// "録音してプレゼンテーション": presents as the presenting item does and
// records the presentation meanwhile, into a folder of its own beside the
// play (documents when it is not saved yet). The presenter's view (or, on
// one screen, the team's corner) shows the recording's mark, its time and
// the microphone's level. When presenting ends the recording ends, and
// recorded() gives its folder for the narrated video to be offered.
// Closing the board while it records asks first.
class RecordedPresenting : public QObject {
    Q_OBJECT
public:
    // `board` as presenting takes it, the item being the recording one's.
    RecordedPresenting(PresentationMode &presenting, const FrameStore &store, Dialogs &dialogs,
                       PresentationMode::Board board, QObject *parent = nullptr);
    ~RecordedPresenting() override;

    // Presents from `frame` and records.
    void Start(int frame, double secondsPerFrame);
    bool IsRecording() const;
    Recorder *Current() const { return recorder_.get(); }
    // Where a play not saved yet is recorded; the documents folder unless set.
    void SetUnsavedFolder(const QString &folder) { unsavedFolder_ = folder; }

    static QString QuitQuestion() { return QStringLiteral("録音中です。録音を止めて終了しますか ?"); }

signals:
    // The recording in `folder` has ended; `problems` says what it lacks.
    void recorded(const QString &folder, const QStringList &problems);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ended();
    void showMark();

    PresentationMode &presenting_;
    const FrameStore &store_;
    Dialogs &dialogs_;
    QPointer<QWidget> window_;
    QString unsavedFolder_;
    std::unique_ptr<Recorder> recorder_;
    QTimer mark_;
};
