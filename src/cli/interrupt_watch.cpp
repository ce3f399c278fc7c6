#include "interrupt_watch.hpp"

#include <csignal>
#include <iterator>

namespace velmora::cli {

namespace {

volatile std::sig_atomic_t g_signal = 0;

constexpr int kWatched[] = {SIGINT, SIGTERM};
struct sigaction g_before[std::size(kWatched)];
bool g_installed[std::size(kWatched)];

extern "C" void NoteSignal(int signal) {
    g_signal = signal;
}

} // namespace

CInterruptWatch::CInterruptWatch() {
    g_signal = 0;
    struct sigaction note {};
    note.sa_handler = NoteSignal;
    sigemptyset(&note.sa_mask);
    // Restarted calls keep every read and write whole; the run looks at the
    // mark between steps.
    note.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        // A signal ignored on the way in (a background job's SIGINT) stays ignored.
        sigaction(kWatched[i], nullptr, &g_before[i]);
        g_installed[i] = g_before[i].sa_handler != SIG_IGN;
        if (g_installed[i]) {
            sigaction(kWatched[i], &note, nullptr);
        }
    }
}

CInterruptWatch::~CInterruptWatch() {
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        if (g_installed[i]) {
            sigaction(kWatched[i], &g_before[i], nullptr);
        }
    }
}

void CInterruptWatch::Check() {
    if (g_signal != 0) {
        throw Interrupted(g_signal);
    }
}

} // namespace velmora::cli
