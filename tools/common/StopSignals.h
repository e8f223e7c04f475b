// The tools' one owner of the stop signals (SIGINT, SIGTERM, SIGHUP): what they do, the
// hidden temporary they must not leave behind, and the commit point, across which they
// wait so that a run whose new file is in place never ends as interrupted.
#pragma once

// What a stop signal does in this process.
enum class StopRule {
    endByTheSignal,  // the temporary named by removeOnStop goes, then the process ends by the signal (the default)
    stopAtNextCheck  // stopRequested() turns true; the run stops where it next looks
};

// Answers the stop signals by rule from now on. A signal the caller chose to ignore
// (nohup, a background job) stays ignored.
void takeStopSignals(StopRule rule);

// True once a stop signal has been taken under StopRule::stopAtNextCheck.
bool stopRequested();

// A temporary file (name, at most NAME_MAX bytes, within the open folder) that a stop
// signal ending the process removes first. Returns the handle for keepOnStop (-1 when
// 32 are registered already). Call from one thread, with the stop signals held.
int removeOnStop(int folder, const char* name);
// Forgets the temporary of a handle (-1 is ignored): it has been renamed or removed.
void keepOnStop(int handle);

// Holds the stop signals back: one that arrives now takes effect at the matching
// releaseStopSignals(), or never if the process ends first. Holds nest.
void holdStopSignals();
void releaseStopSignals();

// For a child process whose parent alone answers the stop signals.
void ignoreStopSignals();

// A write to a pipe whose reader has gone fails with EPIPE rather than ending the process.
void ignoreBrokenPipes();
