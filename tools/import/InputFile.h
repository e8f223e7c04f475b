// Opening an input (a file or standard input, gzip undone), reading it whole, and the
// tabular and JSON views of it the readers use.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "import/JsonText.h"

// An input read as a stream of bytes: path "-" is standard input; gzip-compressed content
// (one or more members) is decompressed as it is read, and a UTF-8 byte order mark skipped.
class InputSource {
public:
    // Opens path. Throws ImportError (exitFileError) when it cannot be opened or read.
    explicit InputSource(const std::string& path);
    // Reads an open stream (owned from here on, closed at the end unless it is standard input).
    InputSource(std::FILE* stream, const std::string& name);
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // The name for messages: the path, or "standard input".
    const std::string& name() const { return displayName; }
    // True when the content was gzip-compressed.
    bool gzipped() const { return compressed; }
    // The first bytes of the content (up to 64 KiB, fewer for a shorter input), not consumed.
    std::string_view head() const { return std::string_view(pending).substr(pendingStart); }
    // Up to size bytes of content into buffer; 0 at the end. Throws ImportError (exitFileError
    // for a read error, exitBadInput for broken gzip data).
    size_t read(char* buffer, size_t size);
    // Everything not yet read.
    std::string readRest();
    // About how many bytes are still to be read: exact for a plain regular file, 0 when not
    // known (gzip, a pipe).
    size_t sizeLeft() const;

private:
    void start();
    size_t readDecoded(char* buffer, size_t size);
    size_t readRaw(char* buffer, size_t size);

    struct FileCloser {
        void operator()(std::FILE* file) const;  // closes any file but standard input
    };
    std::string displayName;
    std::unique_ptr<std::FILE, FileCloser> file;
    bool compressed = false;
    struct Inflater;
    std::unique_ptr<Inflater> inflater;
    std::string pending;  // decoded bytes read ahead for head()
    size_t pendingStart = 0;
};

// What the head of an input looks like when it is no text the readers take ("UTF-16 text",
// "a zip archive", "binary data", ...); empty for plain text.
std::string describeNonText(std::string_view head);

// Refuses an input that is not text, naming what it looks like and what is read:
// "FILE: looks like X; ALLOWED". Throws ImportError (exitBadInput).
void refuseNonText(const InputSource& input, const std::string& allowed);

// The whole input as bytes, after refuseNonText. Throws ImportError.
std::string readWholeInput(InputSource& input, const std::string& allowed);

// One CSV record and the line of the file it starts on (the header is line 1).
struct CsvRow {
    long line;
    std::vector<std::string> fields;
};

// The header of a CSV file: its column names.
struct CsvTable {
    std::vector<std::string> header;

    // Index of the first column whose name matches one of names (case-insensitively), or -1.
    int column(std::initializer_list<const char*> names) const;
};

// Reads quoted CSV (RFC 4180: quotes around fields, doubled quotes inside, separators and
// line feeds inside quotes) with libcsv, fields separated by delimiter, one record at a time: onHeader gets the header,
// then onRow each later record in file order; no record is kept once onRow returns, so
// memory does not grow with the file. Throws ImportError (exitBadInput) naming the line
// for broken quoting, an empty file, or a row with fewer fields than the header.
// linesOmitted counts the lines of the file that content leaves out after its header line
// (read another way before), so that lines are numbered as in the file.
void readCsv(const std::string& file, const std::string& content, const std::function<void(const CsvTable&)>& onHeader,
             const std::function<void(const CsvRow&)>& onRow, char delimiter = ',', long linesOmitted = 0);


// Parses JSON. Throws ImportError (exitBadInput) with the line and column of a syntax error.
nlohmann::json parseJson(const std::string& file, const JsonText& text);

// The keys of the object members that enclose a value being parsed, outermost first; an
// array level holds "".
using JsonKeys = std::vector<std::string>;

// What a streaming parse does with values as soon as they are complete, so that large
// documents need not be held whole.
struct JsonStream {
    // The root object's member whose array elements go to onElement.
    const char* elementsKey = nullptr;
    // Gets each element of that array with its index and the root's "type" when it came
    // before the array (nullptr otherwise); true when it took the element, which is then
    // dropped from the document, false to leave it there.
    std::function<bool(size_t index, const nlohmann::json& element, const std::string* rootType)> onElement;
    // Gets every complete array with the keys that enclose it; may replace it by a smaller value.
    std::function<void(const JsonKeys& keys, nlohmann::json& array)> onArray;
};

// Parses JSON as parseJson does, handing values to stream as they complete. Only what the
// stream leaves in the document is built, and each container costs the same whatever the
// number of its members.
nlohmann::json parseJson(const std::string& file, const JsonText& text, const JsonStream& stream);

// Replaces an array of positions [x, y, ...] by a binary value that packs their x and y:
// integers (quantized TopoJSON, mostly small differences) as variable-length integers, a
// byte for each 7 bits, anything else as doubles; a few bytes a position instead of some 100
// in the document. The positions must be arrays of at least two numbers, and accept(x, y)
// must hold for each; otherwise the array stays as it is and false is returned.
bool packPositions(nlohmann::json& array, const std::function<bool(double x, double y)>& accept);

// The positions of a binary value made by packPositions, read in order.
class PackedPositions {
public:
    explicit PackedPositions(const nlohmann::json& packed);
    size_t size() const { return count; }
    // Calls take(x, y) for each position in order.
    template <typename Take>
    void forEach(const Take& take) const {
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const double x = next(at);
            take(x, next(at));
        }
    }

private:
    double next(size_t& at) const;

    const std::vector<std::uint8_t>* bytes;
    bool integers;
    size_t count;
};

// "a string", "null", "an array" and so on, for messages about unexpected JSON values.
std::string describeJson(const nlohmann::json& value);

// The member key of object, or null when the object has no such member.
const nlohmann::json* findMember(const nlohmann::json& object, const char* key);

// A JSON number, or a string that holds one (city lists often quote their numbers).
// False when the value is neither.
bool jsonNumber(const nlohmann::json& value, double& number);
