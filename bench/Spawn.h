#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>
#include <sys/types.h>

struct ChildRun {
    bool ok = false;
    double ms = 0;        // from posix_spawn to the child's "painted" line
    long peakKb = -1;     // the VmHWM that the child reported
    std::string rest;     // what the child wrote after it on the line
};

// Starts this program as `korvante-bench --child <mode>`, with `env` set over
// the inherited environment and its stderr discarded, and waits for its line
// and its exit (a child silent for `timeoutMs`, ten seconds unless told, is
// killed).
ChildRun RunChildProcess(const char *mode, const std::map<QByteArray, QByteArray> &env, int timeoutMs = 10000);

// Runs the program `argv[0]` (a full path) with `feed` writing into its
// standard input, and its standard output and error discarded; waits for
// it. Empty when `feed` succeeded and the program exited with 0; otherwise
// what went wrong.
QString RunFed(const std::vector<std::string> &argv, const std::function<bool(int fd)> &feed);

// One Xvfb server for the run, on the display number it picks itself
// (-displayfd); stopped, by its pid, when this goes out of scope.
class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { Stop(); }

    // Empty on success; otherwise why there is no server.
    QString Start(const char *screen = "1280x1024x24");
    void Stop();
    QByteArray Display() const { return display_; }

private:
    pid_t pid_ = -1;
    QByteArray display_;
};
