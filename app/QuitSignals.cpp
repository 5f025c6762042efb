/*
 * Keeps the latest SIGINT or SIGTERM in a static flag, cleared before the handlers go in so that a
 * signal from an earlier run does not end this one.
 */
#include "app/QuitSignals.h"

namespace jetline {

QuitSignals::QuitSignals() {
    _received = 0;
    struct sigaction action {};
    action.sa_handler = &QuitSignals::Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

// A store to a volatile sig_atomic_t is allowed in a handler, whatever code it interrupted.
void QuitSignals::Handle(int signal) { _received = signal; }

}  // namespace jetline
