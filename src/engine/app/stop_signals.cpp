#include "engine/app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace dovo {
namespace {

// Written only by the handler, read by the frame loops: the one state a handler may touch.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void NoteStopSignal(int sig) { g_stopSignal = sig; }

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for the next script line returns
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
    // A closed pipe or socket makes the write fail (EPIPE) instead of ending the process on the
    // spot with its writes unflushed; whoever writes sees it and ends in order.
    std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return g_stopSignal; }

void ClearStopSignal() { g_stopSignal = 0; }

}  // namespace dovo
