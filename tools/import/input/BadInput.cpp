// Message shapes for bad input, shared by every reader.
#include "import/input/BadInput.h"

void failAtLine(const std::string& file, long line, const std::string& what) {
    throw ToolError(exitBadInput, file + ":" + std::to_string(line) + ": " + what);
}

void failAtPath(const std::string& file, const std::string& path, const std::string& what) {
    throw ToolError(exitBadInput, file + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
}

std::string cutInput(const std::string& text) {
    size_t characters = 0;
    size_t cut = 0;  // byte offset where the character after the first longestQuotedInput - 1 starts
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes 10xxxxxx continue a UTF-8 character; every other byte starts one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == longestQuotedInput - 1) cut = i;
        if (++characters > longestQuotedInput) return text.substr(0, cut) + "\u2026";  // …
    }
    return text;
}

std::string quotedInput(const std::string& text) { return "\"" + cutInput(text) + "\""; }

std::string cutQuotedPieces(const std::string& message) {
    std::string result;
    size_t from = 0;
    for (;;) {
        const size_t open = message.find('\'', from);
        const size_t close = open == std::string::npos ? std::string::npos : message.find('\'', open + 1);
        if (close == std::string::npos) return result + message.substr(from);
        result += message.substr(from, open + 1 - from) + cutInput(message.substr(open + 1, close - open - 1)) + "'";
        from = close + 1;
    }
}
