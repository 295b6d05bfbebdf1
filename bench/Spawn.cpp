/*
 * Starts other processes for the benchmarks and talks to each through a one-way pipe: a copy of
 * this program sends back a result line, a fed program takes data on its standard input, and Xvfb
 * reports its display number and runs on until Stop. The pipes are close-on-exec, so a child keeps
 * only the end that dup2 gave it. The parent closes its own copy of that end, so that each side
 * notices when the other is gone.
 */
#include "Spawn.h"

#include "Stats.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

namespace {

// Inherited entries with a name in env are dropped before the new ones are added. Otherwise an old
// DISPLAY would stand ahead of the new one, and a lookup would find the old value first.
std::vector<std::string> environmentWith(const std::map<QByteArray, QByteArray> &env)
{
    std::vector<std::string> result;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (!env.count(QByteArray::fromStdString(key)))
            result.push_back(entry);
    }
    for (const auto &[key, value] : env)
        result.push_back(key.toStdString() + '=' + value.toStdString());
    return result;
}

// The result points into the strings, which must stay alive and unchanged until the spawn is done.
// The null at the end marks where argv and envp stop.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

std::string selfPath()
{
    char buffer[4096];
    // readlink() writes no terminating zero, so the length comes from n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("korvante-bench");
}

// Spawns `argv` with `outFd` as the child's descriptor `childFd` and stderr
// going nowhere; -1 on failure.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int outFd, int childFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 isn't close-on-exec and so survives into the new program, while outFd
    // itself closes there.
    posix_spawn_file_actions_adddup2(&actions, outFd, childFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reads from `fd` up to the first line end; false on end of file or timeout.
bool readLine(int fd, std::string &line, int timeoutMs)
{
    line.clear();
    for (;;) {
        // timeoutMs limits the wait for each byte, not for the whole line.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char c;
        // One byte at a time, so nothing after the line end is taken from the pipe.
        if (read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

} // namespace

ChildRun RunChildProcess(const char *mode, const std::map<QByteArray, QByteArray> &env, int timeoutMs)
{
    ChildRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    const double start = NowMs();
    const pid_t pid = spawn({selfPath(), "--child", mode}, environmentWith(env), fds[1], STDOUT_FILENO);
    // With this copy left open, a child that died early would bring no end of file, and readLine
    // would wait out the whole timeout.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    std::string line;
    // rfind at position 0 tests for a prefix. From "painted 51200 10.012 60.00" stol reads 51200
    // and sets used to 5, so rest begins at position 13, with the space.
    if (readLine(fds[0], line, timeoutMs) && line.rfind("painted ", 0) == 0) {
        // The time ends when the line arrives, so the child's shutdown isn't part of it.
        run.ms = NowMs() - start;
        size_t used = 0;
        run.peakKb = std::stol(line.substr(8), &used);
        run.rest = line.substr(8 + used);
        run.ok = true;
    } else {
        // Without a proper line the child may be hanging, and waitpid() below would then never
        // return.
        kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

QString RunFed(const std::vector<std::string> &argv, const std::function<bool(int fd)> &feed)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe");
    // A megabyte at a time rather than 64 KiB: fewer switches between the
    // two processes for pictures of 8 MB.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copy = argv;
    std::vector<std::string> env = environmentWith({});
    auto args = pointers(copy);
    auto envp = pointers(env);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy. With this one open the pipe would always have a reader, and
    // feeding a program that died would block on a full pipe instead of failing.
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return QStringLiteral("%1 did not start").arg(QString::fromStdString(argv[0]));
    }
    // A program that stops reading makes write() fail instead of killing us.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    // Done after the spawn because an ignored signal stays ignored in a new program. The setting
    // holds for the whole process, so the old one is put back after feeding.
    sigaction(SIGPIPE, &ignore, &old);
    const bool fed = feed(fds[1]);
    // This is the end of the input for the child; it must come before waitpid(), or both would
    // wait for each other.
    close(fds[1]);
    sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!fed)
        return QStringLiteral("%1 stopped reading").arg(QString::fromStdString(argv[0]));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("%1 failed (status %2)").arg(QString::fromStdString(argv[0])).arg(status);
    return {};
}

QString XvfbServer::Start(const char *screen)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe");
    const std::string xvfb = "/usr/bin/Xvfb";
    if (access(xvfb.c_str(), X_OK) != 0) {
        close(fds[0]);
        close(fds[1]);
        return QStringLiteral("Xvfb is not installed (apt-get install xvfb)");
    }
    // The server writes its display number to descriptor 3; the write end
    // is moved above it first, so that dup2 really makes a fresh descriptor.
    const int writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    pid_ = spawn({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen},
                 environmentWith({}), writeEnd, 3);
    close(writeEnd);
    std::string line;
    // With -displayfd the server chooses a free display itself and writes the number once it is
    // ready, so the line also tells that clients may connect.
    const bool ok = pid_ > 0 && readLine(fds[0], line, 10000) && !line.empty();
    close(fds[0]);
    if (!ok) {
        // Ends a server that started but sent no number; if none started, it does nothing.
        Stop();
        return QStringLiteral("Xvfb did not start");
    }
    display_ = QByteArray(":") + QByteArray::fromStdString(line);
    return {};
}

void XvfbServer::Stop()
{
    // Makes a second call harmless. It also keeps 0 and -1 away from kill(), which would signal a
    // whole process group or every process it may reach.
    if (pid_ <= 0)
        return;
    // SIGTERM rather than SIGKILL lets the server remove its lock file and socket before it exits.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}
