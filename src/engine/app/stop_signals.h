#pragma once
// SIGTERM, SIGINT and SIGHUP end a run in an orderly way: the handler only notes the signal,
// and the frame loops (window, headless, scripted) look once a frame and end as `quit` would,
// so the progress store is flushed. Nothing else runs inside the handler. SIGPIPE is ignored:
// a write to a closed pipe fails instead, and the script runner, whose output it is, ends the
// run in order when its reader has gone (`| head -1`).

namespace dovo {

/// Installs the handlers (idempotent). Blocking reads, such as a script on standard input,
/// are interrupted by the signal rather than restarted.
void InstallStopSignals();
/// The signal that asked the run to end, or 0.
int StopSignal();
/// Forgets a noted signal (tests).
void ClearStopSignal();

/// Exit status of a run ended by signal `sig` after its orderly shutdown (the shell's 128 + N).
constexpr int ExitStatusForSignal(int sig) { return 128 + sig; }

}  // namespace dovo
