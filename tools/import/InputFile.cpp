// Input reading with gzip through zlib, CSV through libcsv and JSON through nlohmann::json, with messages that
// point at the line or value at fault.
#include "import/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>
#include <sys/stat.h>

#include <csv.h>
#include <zlib.h>

#include "common/Numbers.h"
#include "import/ImportError.h"

// Members clean up after themselves, so that an input whose first read fails (in the
// constructor) leaks nothing.
struct InputSource::Inflater {
    // Value-initialised because zlib expects the allocator fields and next_in to be set before
    // inflateInit2; null allocators select its own.
    z_stream stream{};
    // Compressed bytes waiting to be inflated. stream.next_in points into this array, so the
    // struct stays in one place on the heap behind the unique_ptr.
    unsigned char input[65536];
    bool ended = false;  // the last member ended and no more input followed
    bool initialised = false;
    ~Inflater() {
        if (initialised) inflateEnd(&stream);
    }
};

// Standard input belongs to the process and stays open. unique_ptr does not call this for a null
// pointer, so a failed fopen needs no check here.
void InputSource::FileCloser::operator()(std::FILE* file) const {
    if (file != stdin) std::fclose(file);
}

namespace {

constexpr size_t headSize = 65536;

// The error number comes in as an argument, read by the caller right after the failed call, so
// that building the text cannot change it first.
std::string systemReason(const std::string& name, const char* what, int error) {
    return name + ": " + what + ": " + std::strerror(error);
}

}  // namespace

InputSource::InputSource(const std::string& path) : displayName(path == "-" ? "standard input" : path) {
    file.reset(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
    if (file == nullptr) throw ImportError(exitFileError, systemReason(path, "cannot open", errno));
    start();
}

// The stream is owned before start() runs, so it is closed even when start() throws.
InputSource::InputSource(std::FILE* stream, const std::string& name) : displayName(name), file(stream) { start(); }

void InputSource::start() {
    // The first two bytes decide whether the rest is gzip: 1f 8b starts every gzip member.
    pending.resize(2);
    // These two bytes are now gone from the stream, and a pipe cannot be rewound. They therefore
    // stay in pending for plain content or move to the inflater's input for gzip.
    const size_t got = readRaw(pending.data(), 2);
    pending.resize(got);
    if (got == 2 && static_cast<unsigned char>(pending[0]) == 0x1f && static_cast<unsigned char>(pending[1]) == 0x8b) {
        compressed = true;
        inflater = std::make_unique<Inflater>();
        // 16 + MAX_WBITS: gzip headers and trailers, checked against their CRC.
        if (inflateInit2(&inflater->stream, 16 + MAX_WBITS) != Z_OK)
            throw ImportError(exitFileError, displayName + ": cannot set up gzip decompression");
        inflater->initialised = true;
        std::memcpy(inflater->input, pending.data(), 2);
        inflater->stream.next_in = inflater->input;
        inflater->stream.avail_in = 2;
        pending.clear();
    }
    // Read ahead so that head() can show the start of the content.
    const size_t kept = pending.size();
    // Plain content keeps its two bytes at the front and is filled from offset 2; for gzip kept is
    // 0, as pending then holds decoded bytes only.
    pending.resize(headSize);
    size_t filled = kept;
    while (filled < headSize) {
        const size_t more = readDecoded(pending.data() + filled, headSize - filled);
        if (more == 0) break;
        filled += more;
    }
    pending.resize(filled);
    // Tested on decoded bytes, so a mark inside gzip content is found too. It is stepped over, not
    // erased: head(), read() and readRest() begin at pendingStart.
    if (pending.compare(0, 3, "\xEF\xBB\xBF") == 0) pendingStart = 3;
}

// Defined here because unique_ptr needs the complete Inflater to destroy it, and the header only
// declares it.
InputSource::~InputSource() = default;

// fread gives less than size both at the end and on an error; only ferror tells them apart.
size_t InputSource::readRaw(char* buffer, size_t size) {
    const size_t got = std::fread(buffer, 1, size, file.get());
    if (got < size && std::ferror(file.get())) throw ImportError(exitFileError, systemReason(displayName, "cannot read", errno));
    return got;
}

// Fills the buffer as far as the content allows, so for a size above 0 a result of 0 means the
// end. Callers loop until they see it.
size_t InputSource::readDecoded(char* buffer, size_t size) {
    if (!inflater) return readRaw(buffer, size);
    Inflater& z = *inflater;
    z.stream.next_out = reinterpret_cast<unsigned char*>(buffer);
    // avail_out is an unsigned int, so a huge request is cut to 1 GiB and the caller gets the rest
    // by asking again.
    z.stream.avail_out = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
    while (z.stream.avail_out > 0 && !z.ended) {
        if (z.stream.avail_in == 0) {
            z.stream.next_in = z.input;
            z.stream.avail_in = static_cast<unsigned>(readRaw(reinterpret_cast<char*>(z.input), sizeof z.input));
            // Running out of input is an error here because the current member has not reached its
            // trailer; a proper end is noticed below, after Z_STREAM_END.
            if (z.stream.avail_in == 0) {
                throw ImportError(exitBadInput, displayName + ": the gzip data ends early (a truncated download?)");
            }
        }
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // Concatenated members (as `cat a.gz b.gz` makes) read as one stream.
            if (z.stream.avail_in == 0) {
                z.stream.next_in = z.input;
                z.stream.avail_in = static_cast<unsigned>(readRaw(reinterpret_cast<char*>(z.input), sizeof z.input));
            }
            // inflateReset keeps next_in and avail_in, so the bytes already read past the trailer
            // become the start of the next member.
            if (z.stream.avail_in == 0) z.ended = true;
            else if (inflateReset(&z.stream) != Z_OK) throw ImportError(exitBadInput, displayName + ": broken gzip data");
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            throw ImportError(exitBadInput, displayName + ": broken gzip data (" +
                                                (z.stream.msg != nullptr ? z.stream.msg : "inflate failed") + ")");
        }
    }
    return static_cast<size_t>(reinterpret_cast<char*>(z.stream.next_out) - buffer);
}

// Serves what start() read ahead before touching the stream again, which keeps the bytes in order.
// A call may return less than size although more follows: with 65536 bytes pending, a request for
// 100000 gives 65536.
size_t InputSource::read(char* buffer, size_t size) {
    if (pendingStart < pending.size()) {
        const size_t taken = std::min(size, pending.size() - pendingStart);
        std::memcpy(buffer, pending.data() + pendingStart, taken);
        pendingStart += taken;
        if (pendingStart == pending.size()) {
            // The read-ahead is used up for good, so its memory is released, not just its length
            // reset.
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
    // The unread part of the read-ahead comes first, without a byte order mark or anything read()
    // has already handed out.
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
    // The file position is already past the read-ahead, so the unread part of pending is added
    // back. For a file of 100000 bytes just opened: 100000 - 65536 + 65536 = 100000, or 3 less
    // with a byte order mark.
    const long position = std::ftell(file.get());
    if (position < 0 || position > status.st_size) return 0;
    return static_cast<size_t>(status.st_size - position) + (pending.size() - pendingStart);
}

std::string describeNonText(std::string_view head) {
    // substr shortens to what is there, so a head shorter than the magic simply does not match.
    const auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) return "UTF-16 text";
    if (starts(std::string_view("PK\x03\x04", 4))) return "a zip archive";
    // The length is given because the magic ends in a zero byte, where a view made from the bare
    // literal would stop. The literal is split so that the 7 is not read as part of the hex
    // escape.
    if (starts(std::string_view("\xFD" "7zXZ\0", 6))) return "xz-compressed data";
    // The three letters alone could begin ordinary text, so the block signature after the level
    // digit must match too. The size check keeps substr(4, 6) within the head.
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
    // UTF-16 needs zeros in at least a third of the sample, with nine tenths of them on one side:
    // even offsets for big-endian, odd for little-endian. "A", 0, "B", 0 has 2 zeros in 4 bytes,
    // none at an even offset, so 0 <= 2 holds.
    if (zeros > 0 && zeros * 3 >= sample && (evenZeros * 10 >= zeros * 9 || evenZeros * 10 <= zeros))
        return "UTF-16 text";
    if (zeros > 0) return "binary data";
    return std::string();
}

void refuseNonText(const InputSource& input, const std::string& allowed) {
    const std::string looks = describeNonText(input.head());
    if (!looks.empty()) throw ImportError(exitBadInput, input.name() + ": looks like " + looks + "; " + allowed);
}

// The check looks only at head(), so an input that is refused is never loaded whole.
std::string readWholeInput(InputSource& input, const std::string& allowed) {
    refuseNonText(input, allowed);
    return input.readRest();
}

// The order of names decides, not that of the columns: for names "lat", "latitude" and a header
// "latitude,lat" the result is 1.
int CsvTable::column(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        for (size_t i = 0; i < header.size(); ++i) {
            if (strcasecmp(header[i].c_str(), name) == 0) return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

struct CsvState {
    std::vector<CsvRow> rows;
    // The record being gathered; it has no line until its first field arrives.
    CsvRow current{0, {}};
    // Number of the line being parsed, moved on by readCsv after each piece of text.
    long line = 1;
};

void onCsvField(void* text, size_t length, void* data) {
    CsvState& state = *static_cast<CsvState*>(data);
    if (state.current.fields.empty()) state.current.line = state.line;
    // Copied, because libcsv reuses its field buffer after the callback.
    state.current.fields.emplace_back(static_cast<const char*>(text), length);
}

void onCsvRowEnd(int, void* data) {
    CsvState& state = *static_cast<CsvState*>(data);
    state.rows.push_back(std::move(state.current));
    // The fresh row has no fields, which is how onCsvField recognises the start of the next
    // record.
    state.current = CsvRow{0, {}};
}

// libcsv trims spaces and tabs around unquoted fields (only spaces when tabs separate them);
// carriage returns end records.
int isCsvSpace(unsigned char c) { return c == CSV_SPACE || c == CSV_TAB; }
int isCsvSpaceOnly(unsigned char c) { return c == CSV_SPACE; }

}  // namespace

void readCsv(const std::string& file, const std::string& content, const std::function<void(const CsvTable&)>& onHeader,
             const std::function<void(const CsvRow&)>& onRow, char delimiter, long linesOmitted) {
    csv_parser parser;
    // Strict mode makes a stray quote an error, and CSV_STRICT_FINI does the same for a quote
    // still open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    struct ParserGuard {
        csv_parser& parser;
        ~ParserGuard() { csv_free(&parser); }
    } guard{parser};
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, delimiter == '\t' ? isCsvSpaceOnly : isCsvSpace);
    CsvState state;
    CsvTable table;
    bool headerSeen = false;
    // The records libcsv finished are handed on between its calls, never from inside its
    // callbacks, so that a reader's error does not unwind through the C library.
    const auto handOn = [&] {
        for (CsvRow& row : state.rows) {
            if (!headerSeen) {
                table.header = std::move(row.fields);
                for (std::string& name : table.header) name = std::string(trimmed(name));
                headerSeen = true;
                onHeader(table);
                continue;
            }
            // Only short rows are refused; a row with extra fields goes on to onRow as it is.
            if (row.fields.size() < table.header.size())
                failAtLine(file, row.line,
                           "expected " + std::to_string(table.header.size()) + " fields as in the header, found " +
                               std::to_string(row.fields.size()));
            onRow(row);
        }
        state.rows.clear();
    };
    // The text goes in one line at a time so that each record knows the line it starts on.
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        // The piece includes its line feed. The last one may have none, and then its record is
        // completed only by csv_fini.
        end = end == std::string::npos ? content.size() : end + 1;
        if (csv_parse(&parser, content.data() + start, end - start, onCsvField, onCsvRowEnd, &state) != end - start) {
            const int error = csv_error(&parser);
            // Records finished before the fault are handed on first, so an error that onHeader or
            // onRow finds in them is reported ahead of the later one.
            handOn();
            if (error == CSV_EPARSE) failAtLine(file, state.line, "malformed CSV: a quote inside an unquoted field or after a closing quote");
            if (error == CSV_ENOMEM) throw std::bad_alloc();
            throw ImportError(exitFileError, file + ": " + csv_strerror(error));
        }
        state.line += start == 0 ? 1 + linesOmitted : 1;
        start = end;
        handOn();
    }
    // The loop has counted one past the last line. For "name\nOslo" the count is 3 here and goes
    // back to 2, the line csv_fini then gives to Oslo.
    --state.line;
    const int finished = csv_fini(&parser, onCsvField, onCsvRowEnd, &state);
    handOn();
    if (finished != 0) failAtLine(file, state.line, "malformed CSV: a quoted field is not closed before the end of the file");
    // libcsv reports no record for a blank line, so content of blank lines alone ends here as
    // well.
    if (!headerSeen) failAtLine(file, 1, "expected a header line of column names, found an empty file");
}

namespace {

// Subtypes of the packed binary values.
constexpr std::uint8_t packedDoubles = 1;
constexpr std::uint8_t packedIntegers = 2;

// Integers are stored zigzag-encoded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...), seven bits a byte,
// the high bit set on every byte but the last.
void appendInteger(std::vector<std::uint8_t>& bytes, std::int64_t value) {
    // The shift by 63 gives all ones for a negative value and 0 otherwise. So -3 becomes 5, one
    // byte, and 100 becomes 200, stored as C8 01: the low seven bits with the high bit set, then
    // the remaining 1.
    std::uint64_t zigzag = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    while (zigzag >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(zigzag | 0x80));
        zigzag >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(zigzag));
}

}  // namespace

// Checks every position before changing anything, so a refusal leaves the array whole. Numbers
// after x and y are dropped by the packing.
bool packPositions(nlohmann::json& array, const std::function<bool(double x, double y)>& accept) {
    if (!array.is_array() || array.empty()) return false;
    bool integers = true;
    for (const nlohmann::json& position : array) {
        if (!position.is_array() || position.size() < 2 || !position[0].is_number() || !position[1].is_number() ||
            !accept(position[0].get<double>(), position[1].get<double>()))
            return false;
        // Integers beyond 2^53 would not come back as the same double.
        for (int k = 0; k < 2; ++k) {
            const nlohmann::json& value = position[k];
            // One encoding serves the whole array: a single fraction or large number turns all its
            // values into doubles.
            integers = integers && value.is_number_integer() && std::fabs(value.get<double>()) < 9007199254740992.0;
        }
    }
    std::vector<std::uint8_t> bytes;
    // For integers this is only a guess of four bytes a position; the vector grows when
    // differences are larger.
    bytes.reserve(array.size() * (integers ? 4 : 2 * sizeof(double)));
    for (const nlohmann::json& position : array) {
        for (int k = 0; k < 2; ++k) {
            if (integers) {
                appendInteger(bytes, position[k].get<std::int64_t>());
            } else {
                const double value = position[k].get<double>();
                const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
                bytes.insert(bytes.end(), raw, raw + sizeof value);
            }
        }
    }
    bytes.shrink_to_fit();
    // The subtype is the only record of which encoding was used; PackedPositions reads it back.
    array = nlohmann::json::binary(std::move(bytes), integers ? packedIntegers : packedDoubles);
    return true;
}

// Keeps a pointer into packed, which must outlive this object and stay unchanged.
PackedPositions::PackedPositions(const nlohmann::json& packed) : bytes(&packed.get_binary()) {
    integers = packed.get_binary().subtype() == packedIntegers;
    if (!integers) {
        count = bytes->size() / (2 * sizeof(double));
        return;
    }
    // Every value ends at a byte without the high bit.
    size_t values = 0;
    for (std::uint8_t byte : *bytes) values += (byte & 0x80) == 0;
    // For bytes C8 01 05, two lack the high bit (01 and 05), so there are two values and one
    // position.
    count = values / 2;
}

// Decodes the value at offset at and moves at past it. It does not check for the end: forEach asks
// for two values per position, count times, and the constructor derived count from the bytes.
double PackedPositions::next(size_t& at) const {
    if (!integers) {
        double value;
        // memcpy, since a byte offset into the vector gives no promise of alignment for a double.
        std::memcpy(&value, bytes->data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::uint64_t zigzag = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = (*bytes)[at++];
        zigzag |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    // Undoes the zigzag: the low bit becomes a mask of all ones or zeros. 5 gives 2 ^ -1 = -3, and
    // 200 gives 100 ^ 0 = 100.
    return static_cast<double>(static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1));
}

std::string describeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "the string " + quotedInput(value.get<std::string>());
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "the number " + value.dump();
        // Binary values come from packPositions, so a message describes them as the positions they
        // replaced.
        case nlohmann::json::value_t::binary: return "a ring of positions";
        default: return "an unexpected value";
    }
}

// A member whose value is null still gives a pointer, to a JSON null; only a missing key or a
// value that is no object gives nullptr. The pointer refers into object and does not outlive it.
const nlohmann::json* findMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Booleans, null and containers leave number untouched. Integers beyond 2^53 may be rounded, as
// the result is a double.
bool jsonNumber(const nlohmann::json& value, double& number) {
    if (value.is_number()) {
        number = value.get<double>();
        return true;
    }
    if (value.is_string()) return parseDouble(value.get_ref<const std::string&>(), number);
    return false;
}
