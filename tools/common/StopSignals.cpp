// One handler for the three stop signals. It does its work at once unless a hold is in
// force; then it notes the signal, and the last release does the work instead. The hold
// is a counter the handler reads, not a signal mask, so that it holds whichever of the
// process's threads the kernel hands the signal to.
#include "common/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

const int stopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads atomics");

// The tools' only mutable globals: a signal handler is given nothing but the signal's
// number, so what it reads and writes must be here.
std::atomic<int> rule{static_cast<int>(StopRule::endByTheSignal)};  // what a stop does now
std::atomic<int> stopped{0};     // a stop came, for a run that checks
std::atomic<int> holds{0};       // holds in force: from the commit point on, a stop waits
std::atomic<int> heldSignal{0};  // the first stop signal that arrived during a hold

// The temporaries to remove, one a slot; a slot's name is written only while it is unarmed.
// A tool writes a few files at a time (the fetch client one a request, at most 8 requests).
constexpr int removalSlots = 32;
struct Removal {
    std::atomic<int> armed{0};
    int folder = -1;
    char name[NAME_MAX + 1];
};
Removal removals[removalSlots];  // the hidden temporaries a stop removes

bool installed = false;  // the handler is in place (installed once, on the first use)

void takeEffect(int signalNumber) {
    if (rule.load() == static_cast<int>(StopRule::stopAtNextCheck)) {
        stopped.store(1);
        return;
    }
    for (Removal& removal : removals) {
        if (removal.armed.load()) unlinkat(removal.folder, removal.name, 0);
    }
    // The process ends as it would have without a handler: killed by this signal.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    if (holds.load() > 0) {
        int none = 0;
        heldSignal.compare_exchange_strong(none, signalNumber);
        // A release on another thread may have looked for held signals before this one was noted.
        if (holds.load() > 0 || (signalNumber = heldSignal.exchange(0)) == 0) {
            errno = savedErrno;
            return;
        }
    }
    takeEffect(signalNumber);
    errno = savedErrno;
}

void install() {
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // Interrupted system calls go on: the handler returns only to note a stop.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : stopSignalNumbers) sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : stopSignalNumbers) {
        struct sigaction previous {};
        sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

void takeStopSignals(StopRule chosen) {
    rule.store(static_cast<int>(chosen));
    install();
}

bool stopRequested() { return stopped.load() != 0; }

int removeOnStop(int folder, const char* name) {
    install();
    for (int slot = 0; slot < removalSlots; ++slot) {
        Removal& removal = removals[slot];
        if (removal.armed.load()) continue;
        removal.folder = folder;
        std::strncpy(removal.name, name, NAME_MAX);
        removal.name[NAME_MAX] = '\0';
        removal.armed.store(1);
        return slot;
    }
    return -1;
}

void keepOnStop(int slot) {
    if (slot >= 0 && slot < removalSlots) removals[slot].armed.store(0);
}

void holdStopSignals() {
    install();
    holds.fetch_add(1);
}

void releaseStopSignals() {
    if (holds.fetch_sub(1) != 1) return;
    const int signalNumber = heldSignal.exchange(0);
    if (signalNumber != 0) takeEffect(signalNumber);
}

void ignoreStopSignals() {
    for (int signalNumber : stopSignalNumbers) signal(signalNumber, SIG_IGN);
}

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
