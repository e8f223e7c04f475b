// Temporary-file-and-rename output, so that an error midway never leaves a partial file.
#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

AtomicFile::~AtomicFile() {
    if (!committed) discard();
}

bool AtomicFile::open(const std::string& path) {
    target = path;
    temporary = path + ".tmpXXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        problem = path + ": cannot create a temporary file beside it: " + std::strerror(errno);
        temporary.clear();
        return false;
    }
    // mkstemp makes the file private; an output file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    file = fdopen(descriptor, "w");
    if (file == nullptr) {
        problem = path + ": " + std::strerror(errno);
        ::close(descriptor);
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::commit() {
    if (file == nullptr) return false;
    const bool written = std::ferror(file) == 0 && std::fflush(file) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!written || !closed) {
        problem = target + ": write failed: " + std::strerror(written ? errno : savedErrno);
        discard();
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = target + ": cannot rename the temporary file to it: " + std::strerror(errno);
        discard();
        return false;
    }
    committed = true;
    return true;
}

void AtomicFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) std::remove(temporary.c_str());
    temporary.clear();
}
