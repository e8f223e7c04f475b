// Message shapes for bad input, shared by every reader.
#include "import/input/BadInput.h"

#include <cctype>
#include <cstdio>

void failAtLine(const std::string& file, long line, const std::string& what) {
    throw ToolError(exitBadInput, file + ":" + std::to_string(line) + ": " + what);
}

void failAtPath(const std::string& file, const std::string& path, const std::string& what) {
    throw ToolError(exitBadInput, file + ": " + (path.empty() ? std::string("/") : cutPath(path)) + ": " + what);
}

namespace {

// The offset at or before at where a UTF-8 character starts.
size_t characterStart(const std::string& text, size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string cutPath(const std::string& path) {
    if (path.size() <= longestPath) return path;
    constexpr size_t headBytes = 40;
    constexpr size_t tailBytes = longestPath - headBytes - 4;  // "/…" is four bytes
    // Cut where segments begin; inside a huge segment (an object's name), between characters.
    // The tail starts at a member's name rather than an array index where it can, so that it
    // reads "/geometries/0", not "/0/geometries".
    const size_t headSlash = path.rfind('/', headBytes);
    size_t tailSlash = path.find('/', path.size() - tailBytes);
    for (size_t named = tailSlash; named != std::string::npos; named = path.find('/', named + 1)) {
        if (named + 1 < path.size() && !std::isdigit(static_cast<unsigned char>(path[named + 1]))) {
            tailSlash = named;
            break;
        }
    }
    if (headSlash != std::string::npos && headSlash > 0 && tailSlash != std::string::npos)
        return path.substr(0, headSlash) + "/\u2026" + path.substr(tailSlash);
    return path.substr(0, characterStart(path, headBytes)) + "\u2026" +
           path.substr(characterStart(path, path.size() - tailBytes));
}

std::string numberText(double value) {
    std::string text = std::to_string(value);
    if (text.size() <= 20) return text;
    char shorter[32];
    std::snprintf(shorter, sizeof shorter, "%g", value);
    return shorter;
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
