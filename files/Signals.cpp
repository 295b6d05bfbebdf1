#include "files/Signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopped = 0;

// Only what a signal handler may do: set the flag.
void stop(int)
{
    stopped = 1;
}

} // namespace

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void StopWritingOnSignals()
{
    struct sigaction action {};
    action.sa_handler = stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a slow disk returns and sees the flag.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool WritingStopped()
{
    return stopped != 0;
}
