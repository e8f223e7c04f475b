// Output through a temporary file in the target's folder and a rename, so that an error
// or a kill midway never leaves a partial file under any name. On Linux the temporary
// has no name at all until it is complete (O_TMPFILE), so even SIGKILL leaves nothing.
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/StopSignals.h"

namespace {

// A hidden name short enough for any folder, whatever the target's own name: a long
// target name must not become an over-long temporary name.
std::string temporaryNameCandidate() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string name = ".tremvis-";
    for (int i = 0; i < 8; ++i) name += letters[device() % (sizeof letters - 1)];
    return name + ".tmp";
}

// Follows symlinks from path to the name they end at, which need not exist yet (a
// dangling link names the file to create). False, with errno set, on a loop or a failure.
bool resolveLinks(std::string path, std::string& resolved) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return false;
            resolved = path;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            resolved = path;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return false;
        link.resize(static_cast<size_t>(length));
        if (link.empty() || link[0] == '/') {
            path = link;
        } else {
            const size_t slash = path.rfind('/');
            path = slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
        }
    }
    errno = ELOOP;
    return false;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a symbolic link that changed while it was followed";
    return "a special file";
}

}  // namespace

AtomicFile::~AtomicFile() {
    if (!committed) discard();
    if (folder >= 0) ::close(folder);
}

bool AtomicFile::fail(const std::string& what) {
    problem = target + ": " + what;
    discard();
    return false;
}

bool AtomicFile::failWithErrno(const std::string& what) { return fail(what + ": " + std::strerror(errno)); }

bool AtomicFile::open(const std::string& path) {
    target = path;
    // The kernel follows the links first, /proc's (/dev/stdout) among them, which name no path.
    struct stat status;
    std::string resolved;
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
            // A pipe or a device takes the content as it comes; it cannot be renamed over.
            route = Route::direct;
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (descriptor < 0) return failWithErrno("cannot open it for writing");
            file = fdopen(descriptor, "w");
            if (file == nullptr) {
                ::close(descriptor);
                return failWithErrno("cannot open it for writing");
            }
            return true;
        }
        if (!S_ISREG(status.st_mode)) return fail(std::string("cannot write to ") + kindOf(status.st_mode));
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) return failWithErrno("cannot follow the path");
        resolved = real;
        std::free(real);
    } else if (errno != ENOENT || !resolveLinks(path, resolved)) {
        return failWithErrno("cannot follow the path");
    }
    const size_t slash = resolved.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : resolved.substr(0, slash);
    targetName = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    if (targetName.empty() || targetName == "." || targetName == "..") return fail("cannot write to a directory");

    folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failWithErrno("cannot open the folder it would be written in");

    if (fstatat(folder, targetName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return failWithErrno("cannot look at it");
        const mode_t mask = umask(0);
        umask(mask);
        return openTemporary(0666 & ~mask);
    }
    if (!S_ISREG(status.st_mode)) return fail(std::string("cannot write to ") + kindOf(status.st_mode));
    if (status.st_nlink > 1)
        return fail("has other hard links (" + std::to_string(status.st_nlink) +
                    " names in all); replacing it would part it from them, so it is left as it is");
    if (!openTemporary(status.st_mode & 07777)) return false;
    // The owner first: a change of owner clears set-user-ID bits that the mode then restores.
    // Only root may give a file away; anyone else keeps their own ownership, silently.
    if (fchown(fileno(file), status.st_uid, status.st_gid) != 0 && errno != EPERM)
        return failWithErrno("cannot give the new content the file's owner");
    if (fchmod(fileno(file), status.st_mode & 07777) != 0) return failWithErrno("cannot give the new content the file's mode");
    return true;
}

bool AtomicFile::openTemporary(mode_t mode) {
    int descriptor = -1;
    // An unnamed file is named through /proc (linkat by descriptor needs a privilege), so
    // without /proc the named temporary is the way.
    if (route == Route::unnamedTemporary && access("/proc/self/fd", X_OK) != 0) route = Route::namedTemporary;
    if (route == Route::unnamedTemporary) {
        descriptor = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        // Older kernels and some file systems cannot make unnamed files.
        if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) route = Route::namedTemporary;
        else if (descriptor < 0) return failWithErrno("cannot create a temporary file beside it");
    }
    if (route == Route::namedTemporary) {
        // Stop signals wait while the file is made and registered, so none can leave it behind.
        holdStopSignals();
        for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
            temporaryName = temporaryNameCandidate();
            descriptor = openat(folder, temporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (descriptor < 0 && errno != EEXIST) break;
        }
        if (descriptor >= 0) removal = removeOnStop(folder, temporaryName.c_str());
        else temporaryName.clear();
        const int savedErrno = errno;
        releaseStopSignals();
        errno = savedErrno;
        if (descriptor < 0) return failWithErrno("cannot create a temporary file beside it");
    }
    if (fchmod(descriptor, mode) != 0) {
        ::close(descriptor);
        return failWithErrno("cannot set the mode of its temporary file");
    }
    file = fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        return failWithErrno("cannot open its temporary file");
    }
    return true;
}

bool AtomicFile::commit(AfterCommit after) {
    if (file == nullptr) return false;
    const bool written = std::ferror(file) == 0 && std::fflush(file) == 0;
    if (!written) return failWithErrno("write failed");
    // The content reaches the disk before its name does, so a power cut leaves the old
    // file or the new one, never an empty one under the name.
    if (route != Route::direct && fsync(fileno(file)) != 0) return failWithErrno("write failed");

    // The commit point: from here a stop signal waits, so that it ends the run either
    // before the new content has the name (the older file in place) or not at all.
    holdStopSignals();
    holding = true;
    if (route == Route::direct) {
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (!closed) return failWithErrno("write failed");
        return committedNow(after);
    }
    if (route == Route::unnamedTemporary) {
        const std::string self = "/proc/self/fd/" + std::to_string(fileno(file));
        const auto linkTo = [&](const std::string& name) {
            if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
            return errno != EEXIST && linkat(fileno(file), "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
        };
        // A new file gets its name in one step; an existing one is replaced by a rename,
        // for which the content needs a name of its own for a moment.
        if (linkTo(targetName)) {
            std::fclose(file);
            file = nullptr;
            return committedNow(after);
        }
        if (errno != EEXIST) return failWithErrno("cannot give the new content a name");
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            temporaryName = temporaryNameCandidate();
            linked = linkTo(temporaryName);
            if (!linked && errno != EEXIST) break;
        }
        if (linked) removal = removeOnStop(folder, temporaryName.c_str());
        else temporaryName.clear();
        if (!linked) return failWithErrno("cannot give the new content a name");
    }
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed) return failWithErrno("write failed");
    if (renameat(folder, temporaryName.c_str(), folder, targetName.c_str()) != 0)
        return failWithErrno("cannot rename the temporary file to it");
    temporaryName.clear();
    keepOnStop(removal);
    removal = -1;
    return committedNow(after);
}

bool AtomicFile::committedNow(AfterCommit after) {
    committed = true;
    if (route != Route::direct) fsync(folder);
    // The new content is in place; a run with nothing more to write has ended as done, and
    // the stop signals held since the commit point stay held until the process ends.
    if (after == AfterCommit::runGoesOn) {
        holding = false;
        releaseStopSignals();
    }
    return true;
}

void AtomicFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporaryName.empty()) {
        unlinkat(folder, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
    keepOnStop(removal);
    removal = -1;
    // The content did not get the name: a stop that waited ends the run now.
    if (holding) {
        holding = false;
        releaseStopSignals();
    }
}
