// Input reading with gzip through zlib: a file or standard input as a stream of text.
#include "import/input/InputSource.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <zlib.h>

#include "import/input/BadInput.h"

// Members clean up after themselves, so that an input whose first read fails (in the
// constructor) leaks nothing.
struct InputSource::Inflater {
    z_stream stream{};
    unsigned char input[65536];
    bool ended = false;  // the last member ended and no more input followed
    bool initialised = false;
    ~Inflater() {
        if (initialised) inflateEnd(&stream);
    }
};

void InputSource::FileCloser::operator()(std::FILE* file) const {
    if (file != stdin) std::fclose(file);
}

namespace {

constexpr size_t headSize = 65536;

std::string systemReason(const std::string& name, const char* what, int error) {
    return name + ": " + what + ": " + std::strerror(error);
}

}  // namespace

InputSource::InputSource(const std::string& path) : displayName(path == "-" ? "standard input" : path) {
    file.reset(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
    if (file == nullptr) throw ToolError(exitFileError, systemReason(path, "cannot open", errno));
    start();
}

InputSource::InputSource(std::FILE* stream, const std::string& name) : displayName(name), file(stream) { start(); }

void InputSource::start() {
    // The first two bytes decide whether the rest is gzip: 1f 8b starts every gzip member.
    pending.resize(2);
    const size_t got = readRaw(pending.data(), 2);
    pending.resize(got);
    if (got == 2 && static_cast<unsigned char>(pending[0]) == 0x1f && static_cast<unsigned char>(pending[1]) == 0x8b) {
        compressed = true;
        inflater = std::make_unique<Inflater>();
        // 16 + MAX_WBITS: gzip headers and trailers, checked against their CRC.
        if (inflateInit2(&inflater->stream, 16 + MAX_WBITS) != Z_OK)
            throw ToolError(exitFileError, displayName + ": cannot set up gzip decompression");
        inflater->initialised = true;
        std::memcpy(inflater->input, pending.data(), 2);
        inflater->stream.next_in = inflater->input;
        inflater->stream.avail_in = 2;
        pending.clear();
    }
    // Read ahead so that head() can show the start of the content.
    const size_t kept = pending.size();
    pending.resize(headSize);
    size_t filled = kept;
    while (filled < headSize) {
        const size_t more = readDecoded(pending.data() + filled, headSize - filled);
        if (more == 0) break;
        filled += more;
    }
    pending.resize(filled);
    if (pending.compare(0, 3, "\xEF\xBB\xBF") == 0) pendingStart = 3;
}

InputSource::~InputSource() = default;

size_t InputSource::readRaw(char* buffer, size_t size) {
    const size_t got = std::fread(buffer, 1, size, file.get());
    if (got < size && std::ferror(file.get())) throw ToolError(exitFileError, systemReason(displayName, "cannot read", errno));
    return got;
}

size_t InputSource::readDecoded(char* buffer, size_t size) {
    if (!inflater) return readRaw(buffer, size);
    Inflater& z = *inflater;
    z.stream.next_out = reinterpret_cast<unsigned char*>(buffer);
    z.stream.avail_out = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
    while (z.stream.avail_out > 0 && !z.ended) {
        if (z.stream.avail_in == 0) {
            z.stream.next_in = z.input;
            z.stream.avail_in = static_cast<unsigned>(readRaw(reinterpret_cast<char*>(z.input), sizeof z.input));
            if (z.stream.avail_in == 0) {
                throw ToolError(exitBadInput, displayName + ": the gzip data ends early (a truncated download?)");
            }
        }
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // Concatenated members (as `cat a.gz b.gz` makes) read as one stream.
            if (z.stream.avail_in == 0) {
                z.stream.next_in = z.input;
                z.stream.avail_in = static_cast<unsigned>(readRaw(reinterpret_cast<char*>(z.input), sizeof z.input));
            }
            if (z.stream.avail_in == 0) z.ended = true;
            else if (inflateReset(&z.stream) != Z_OK) throw ToolError(exitBadInput, displayName + ": broken gzip data");
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            throw ToolError(exitBadInput, displayName + ": broken gzip data (" +
                                                (z.stream.msg != nullptr ? z.stream.msg : "inflate failed") + ")");
        }
    }
    return static_cast<size_t>(reinterpret_cast<char*>(z.stream.next_out) - buffer);
}

size_t InputSource::read(char* buffer, size_t size) {
    if (pendingStart < pending.size()) {
        const size_t taken = std::min(size, pending.size() - pendingStart);
        std::memcpy(buffer, pending.data() + pendingStart, taken);
        pendingStart += taken;
        if (pendingStart == pending.size()) {
            pending.clear();
            pending.shrink_to_fit();
            pendingStart = 0;
        }
        return taken;
    }
    return readDecoded(buffer, size);
}

std::string InputSource::readRest() {
    std::string content;
    // A plain file of known size is read into a string of that size: a string grown by
    // doubling would, while it moves, hold up to three times the file.
    struct stat status;
    if (!compressed && fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        content.reserve(static_cast<size_t>(status.st_size));
    content.append(pending, pendingStart);
    pending.clear();
    pending.shrink_to_fit();
    pendingStart = 0;
    char block[65536];
    size_t got = 0;
    while ((got = readDecoded(block, sizeof block)) > 0) content.append(block, got);
    return content;
}

size_t InputSource::sizeLeft() const {
    struct stat status;
    if (compressed || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    const long position = std::ftell(file.get());
    if (position < 0 || position > status.st_size) return 0;
    return static_cast<size_t>(status.st_size - position) + (pending.size() - pendingStart);
}

namespace {

// A web page: an HTML document type or root element after blanks, an XML declaration and
// comments. A page saved in place of a download (a login, an error, a search form) starts so,
// and the XML reader would only say where its HTML stops being XML.
bool looksLikeHtml(std::string_view head) {
    size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) ++at;
    };
    const auto startsHere = [&](std::string_view word) {
        if (head.size() - at < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = head[at + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    for (skipBlanks(); at < head.size(); skipBlanks()) {
        const std::string_view closing = startsHere("<?xml") ? "?>" : startsHere("<!--") ? "-->" : "";
        if (closing.empty()) break;
        const size_t end = head.find(closing, at);
        if (end == std::string_view::npos) return false;
        at = end + closing.size();
    }
    for (const std::string_view start : {"<!doctype html", "<html", "<head", "<body"}) {
        if (!startsHere(start)) continue;
        const size_t next = at + start.size();
        return next == head.size() || std::string_view(" \t\r\n>").find(head[next]) != std::string_view::npos;
    }
    return false;
}

}  // namespace

std::string describeNonText(std::string_view head) {
    const auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) return "UTF-16 text";
    if (starts(std::string_view("PK\x03\x04", 4))) return "a zip archive";
    if (starts(std::string_view("\xFD" "7zXZ\0", 6))) return "xz-compressed data";
    if (starts("BZh") && head.size() >= 10 && head.substr(4, 6) == "1AY&SY") return "bzip2-compressed data";
    if (starts(std::string_view("\x28\xB5\x2F\xFD", 4))) return "zstd-compressed data";
    if (starts("%PDF")) return "a PDF document";
    if (starts("\x1f\x8b")) return "gzip data inside gzip data";
    // Text without a byte order mark in UTF-16 has a zero in every other byte of ASCII.
    size_t zeros = 0, evenZeros = 0;
    const size_t sample = std::min<size_t>(head.size(), 4096);
    for (size_t i = 0; i < sample; ++i) {
        if (head[i] != '\0') continue;
        ++zeros;
        if (i % 2 == 0) ++evenZeros;
    }
    if (zeros > 0 && zeros * 3 >= sample && (evenZeros * 10 >= zeros * 9 || evenZeros * 10 <= zeros))
        return "UTF-16 text";
    if (zeros > 0) return "binary data";
    if (looksLikeHtml(head)) return "a web page (HTML)";
    return std::string();
}

void refuseNonText(const InputSource& input, const std::string& allowed) {
    const std::string looks = describeNonText(input.head());
    if (!looks.empty()) throw ToolError(exitBadInput, input.name() + ": looks like " + looks + "; " + allowed);
}

std::string readWholeInput(InputSource& input, const std::string& allowed) {
    refuseNonText(input, allowed);
    return input.readRest();
}

std::string firstLine(std::string_view content) {
    const size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return std::string(content.substr(start, std::min(content.find('\n', start) - start, size_t{4096})));
}
