// An output file that appears under its name only when complete, and that replaces
// nothing it should not: the file a symlink points to (the link stays), a FIFO or
// character device written in place, never a directory, socket or block device.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

class AtomicFile {
public:
    // How the content reaches the target.
    enum class Route {
        unnamedTemporary,  // O_TMPFILE in the target's folder, named only at commit
        namedTemporary,    // a short hidden name in the target's folder, removed by a stop signal (StopSignals.h)
        direct,            // a FIFO or character device, written as it is
    };

    // preferred is the temporary to try first; unnamedTemporary falls back to a named one
    // where the file system cannot make unnamed files.
    explicit AtomicFile(Route preferred = Route::unnamedTemporary) : route(preferred) {}
    // Drops the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Prepares to write path: follows symlinks to the file they name, refuses a directory,
    // socket, block device or a file with other hard links, and opens the temporary (or the
    // FIFO or device itself). False (with error() set) when that cannot be done.
    bool open(const std::string& path);
    // The stream to write to; valid between a true open() and commit(). A temporary is
    // open for reading too, so what was written may be read back through its descriptor.
    std::FILE* stream() const { return file; }
    // What a stop signal (SIGINT, SIGTERM, SIGHUP) does once the content is being named.
    enum class AfterCommit {
        runIsDone,  // waits until the process ends: the run wrote its last file and ends as done
        runGoesOn   // waits only until the name is given, then takes effect (one file of many)
    };
    // Flushes and fsyncs the content, gives it the target's name (an existing file's mode
    // and, where allowed, owner kept) and fsyncs the folder. From just before the name is
    // given the stop signals are held back (see after), so one that ends the run leaves the
    // older file and one that comes later leaves the new file and a run that ends as done.
    // False (error() set) on failure; then the target is as it was, no temporary is left
    // and a stop signal held back takes effect.
    bool commit(AfterCommit after = AfterCommit::runIsDone);
    // What went wrong, naming the file and the system's reason.
    const std::string& error() const { return problem; }
    // The route taken by a true open().
    Route routeTaken() const { return route; }

private:
    bool fail(const std::string& what);
    bool failWithErrno(const std::string& what);
    bool openTemporary(mode_t mode);
    bool committedNow(AfterCommit after);
    void discard();

    Route route;
    std::FILE* file = nullptr;
    int folder = -1;          // the target's folder, for the *at calls and its fsync
    std::string target;       // as given, for messages
    std::string targetName;   // the last component of the resolved target, within folder
    std::string temporaryName;  // the named temporary within folder, while it exists
    std::string problem;
    bool committed = false;
    bool holding = false;  // the stop signals are held from the commit point on
    int removal = -1;      // the named temporary's handle in StopSignals.h
};
