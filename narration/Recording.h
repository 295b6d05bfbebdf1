#pragma once

#include "present/PresentEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A recorded presentation, kept in a folder of its own beside the play:
// "events.txt", the presentation's changes with their times (UTF-8 text,
// one a line; the pen's points in board pixels, the court's own places), and "voice.pcm", the microphone's samples as they came
// (16-bit, little-endian, mono, 48 kHz). Both are written as the recording
// goes, so that whatever stops it keeps what was written; a line cut short
// at the end is left out on reading. The play's data file is never touched.
struct Recording {
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 1;
    static constexpr int BytesPerSample = 2;

    static QString EventsName() { return QStringLiteral("events.txt"); }
    static QString VoiceName() { return QStringLiteral("voice.pcm"); }

    QString folder;
    int startFrame = 1;
    double secondsPerFrame = 1;
    // Seconds on the recording's clock where it ends.
    double length = 0;
    // Where the voice's first sample lies on the recording's clock; none
    // without a voice.
    std::optional<double> voiceStart;
    qint64 voiceSamples = 0;
    QList<PresentEvent> events;

    // Reads the recording in `folder`; empty, or why not in Japanese.
    [[nodiscard]] static QString Read(const QString &folder, Recording &recording);

    // The lines of events.txt.
    static QByteArray HeaderLines(int startFrame, double secondsPerFrame);
    static QByteArray EventLine(const PresentEvent &event);
    static QByteArray VoiceLine(double start);
    static QByteArray EndLine(double at);

    // A new folder's path for a recording of the play at `playPath` (empty:
    // not saved yet, in `otherwise`), named from the play and the time.
    static QString NewFolder(const QString &playPath, const QString &otherwise, const QDateTime &when);
};
