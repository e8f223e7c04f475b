// Fixtures and the importer's runs for the importer tests.
#include "ImportTestSupport.h"

#include <algorithm>

#include <zlib.h>

// Builds the importer tests' inputs and starts the program under test: both run functions hand
// over to runProgram, and both gzip functions feed one deflate loop through a callback that
// supplies the content in pieces.
std::string fixture(const std::string& name) { return std::string(TREMVIS_FIXTURES_DIR) + "/import/" + name; }

ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
    return runProgram(TREMVIS_IMPORT_BINARY, arguments, standardInput);
}

ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit) {
    return runProgram(TREMVIS_IMPORT_BINARY, arguments, "", memoryLimit);
}

namespace {

// Deflates the pieces given by next (each call fills piece, false at the end) as one gzip member.
template <typename Next>
std::string deflatePieces(const Next& next) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out;
    char block[65536];
    std::string piece;
    bool more = true;
    while (more) {
        more = next(piece);
        stream.next_in = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        // A full block may leave output pending, so deflate runs again until it leaves room; only
        // then is the piece used up and free to be overwritten.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(block);
            stream.avail_out = sizeof block;
            deflate(&stream, more ? Z_NO_FLUSH : Z_FINISH);
            out.append(block, sizeof block - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string gzipped(const std::string& content) {
    return deflatePieces([&](std::string& piece) {
        piece = content;
        return false;
    });
}

std::string gzippedRun(char c, size_t count) {
    size_t left = count;
    return deflatePieces([&](std::string& piece) {
        // Pieces are at most 1 MiB, so 256 MiB takes 256 calls, the last returning false; a count
        // of 0 gives one empty piece and still a complete member.
        piece.assign(std::min<size_t>(left, size_t{1} << 20), c);
        left -= piece.size();
        return left > 0;
    });
}
