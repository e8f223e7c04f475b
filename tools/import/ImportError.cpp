// Message shapes for bad input, shared by every reader.
#include "import/ImportError.h"

// Builds messages about bad input; both fail functions throw theirs with exitBadInput.
void failAtLine(const std::string& file, long line, const std::string& what) {
    throw ImportError(exitBadInput, file + ":" + std::to_string(line) + ": " + what);
}

void failAtPath(const std::string& file, const std::string& path, const std::string& what) {
    // An empty path, the JSON pointer to the whole document, is shown as "/".
    throw ImportError(exitBadInput, file + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
}

std::string quotedInput(const std::string& text) {
    constexpr size_t longest = 40;
    // Text of 40 bytes is quoted whole; 41 give the first 40 and three dots.
    if (text.size() <= longest) return "\"" + text + "\"";
    return "\"" + text.substr(0, longest) + "...\"";
}
