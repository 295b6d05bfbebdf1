#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

// A sound server of the test's own: PulseAudio in a private runtime folder,
// with a null output whose monitor is the default input, the microphone
// every recording hears, and a 1 kHz sine played into it when Tone() says.
// (The sine source renders two seconds at a time; a sine played into the
// null output follows the recording's own latency.) Nothing of the
// machine's own sound.
class SoundServer {
public:
    ~SoundServer() { Stop(); }

    // False when PulseAudio is missing or does not start.
    bool Start(const QString &folder)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        pactl_ = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (program.isEmpty() || pactl_.isEmpty())
            return false;
        QDir().mkpath(folder);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        socket_ = folder + QStringLiteral("/pulse/native");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket_));
        server_.setProgram(program);
        server_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                              QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=null rate=48000")});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start();
        if (!server_.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (pactl({QStringLiteral("info")}))
                return pactl({QStringLiteral("set-default-source"), QStringLiteral("null.monitor")});
            QThread::msleep(50);
        }
        return false;
    }

    void Stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(5000);
    }

    // The sine played or not.
    bool Tone(bool on)
    {
        if (!on) {
            const bool done = !sine_.isEmpty() && pactl({QStringLiteral("unload-module"), sine_});
            sine_.clear();
            return done;
        }
        QProcess p;
        p.start(pactl_, {QStringLiteral("load-module"), QStringLiteral("module-sine"), QStringLiteral("sink=null"),
                         QStringLiteral("frequency=1000")});
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            return false;
        sine_ = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        return !sine_.isEmpty();
    }

private:
    bool pactl(const QStringList &arguments)
    {
        QProcess p;
        p.start(pactl_, arguments);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QProcess server_;
    QString pactl_;
    QString socket_;
    QString sine_;   // the index of the sine's module while it plays
};
