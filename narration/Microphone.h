#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

// The system's default input, through FFmpeg's device library reading the
// sound server (PulseAudio, or PipeWire's PulseAudio service): 16-bit mono
// samples at the recording's rate, a block at a time. Texts are Japanese.
class Microphone {
public:
    Microphone();
    ~Microphone();
    Microphone(const Microphone &) = delete;
    Microphone &operator=(const Microphone &) = delete;

    // Empty, or why the input cannot be opened.
    [[nodiscard]] QString Open();
    // The next block and when its first sample was heard, in microseconds
    // of WallNow()'s clock. False when the input has gone (why in *why).
    bool Read(QByteArray &samples, qint64 &heardAt, QString *why);
    // The clock of the blocks' times.
    static qint64 WallNow();

private:
    struct State;
    std::unique_ptr<State> state_;
};
