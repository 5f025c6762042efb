#pragma once
// While it lives, SIGINT and SIGTERM ask the game to stop instead of killing it: the main
// loop sees Received() and ends the run the way a quit does. Installed by GameApp::Run before
// anything starts SDL (which would otherwise install handlers of its own that only queue a
// quit event, one the headless loop never polls); the previous handlers come back with it.
// Further signals change nothing: the same request may arrive twice (timeout(1) signals the
// program and then its whole process group).
#include <csignal>

namespace jetline {

class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal received since construction, or 0.
    static int Received() { return _received; }
    // "SIGINT", "SIGTERM" or "a signal", for the log line.
    static const char* Name(int signal);

private:
    static void Handle(int signal);
    static inline volatile std::sig_atomic_t _received = 0;
    struct sigaction _previousInt {};
    struct sigaction _previousTerm {};
};

}  // namespace jetline
