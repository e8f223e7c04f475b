// Differential: for any bytes, the loader's conversions give exactly what the C
// library gives: lenientAtof the bits of atof, lenientAtoi the value of atoi, and
// lenientAtoiPiece the value of atoi applied to the cut piece alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/LenientNumbers.h"

namespace {

// Printable form of the input for the report of a difference.
std::string shown(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

[[noreturn]] void differ(const char* what, const char* text, long long ours, long long library) {
    std::fprintf(stderr, "%s differs for \"%s\": %llx, the C library %llx\n", what, shown(text).c_str(), ours, library);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The conversions read up to a terminating zero, as the loader's fields end.
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* p = text.c_str();

    double ours = lenientAtof(p);
    double library = std::atof(p);
    uint64_t ourBits;
    uint64_t libraryBits;
    std::memcpy(&ourBits, &ours, sizeof ours);
    std::memcpy(&libraryBits, &library, sizeof library);
    if (ourBits != libraryBits) {
        differ("lenientAtof", p, static_cast<long long>(ourBits), static_cast<long long>(libraryBits));
    }

    int32_t ourInt = lenientAtoi(p);
    int32_t libraryInt = std::atoi(p);
    if (ourInt != libraryInt) differ("lenientAtoi", p, ourInt, libraryInt);

    // Every cut up to a little past the text's end, and a negative length.
    size_t textLength = std::strlen(p);
    for (int length = -1; length <= static_cast<int>(textLength) + 1 && length <= 40; ++length) {
        std::string piece(p, length > 0 ? std::min(static_cast<size_t>(length), textLength) : 0);
        int32_t ourPiece = lenientAtoiPiece(p, length);
        int32_t libraryPiece = std::atoi(piece.c_str());
        if (ourPiece != libraryPiece) {
            std::fprintf(stderr, "cut at %d characters\n", length);
            differ("lenientAtoiPiece", p, ourPiece, libraryPiece);
        }
    }
    return 0;
}
