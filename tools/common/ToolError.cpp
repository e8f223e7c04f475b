// The tools' one way of ending on an error.
#include "common/ToolError.h"

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

int endWith(const char* name, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    return status;
}

}  // namespace

int runTool(const char* name, const std::function<int()>& body, const UnforeseenEnds& ends) {
    const auto outOfMemory = [&] {
        const bool named = ends.reading != nullptr && !ends.reading->empty();
        return endWith(name, named ? "out of memory reading " + *ends.reading : "out of memory", ends.outOfMemory);
    };
    try {
        return body();
    } catch (const ToolError& error) {
        if (error.status() == exitWrongCommandLine) {
            std::fprintf(stderr, "%s\n", wrongCommandLine(name, error.what()).c_str());
            return error.status();
        }
        return endWith(name, error.what(), error.status());
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::length_error&) {
        // A container asked for more than any machine has: the same trouble.
        return outOfMemory();
    } catch (const std::exception& error) {
        return endWith(name, error.what(), ends.otherError);
    } catch (...) {
        return endWith(name, "stopped by an unknown failure", ends.otherError);
    }
}

std::string wrongCommandLine(const std::string& program, const std::string& what) {
    return program + ": " + what + "; try --help";
}
