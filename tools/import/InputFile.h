// Opening an input (a file or standard input, gzip undone), reading it whole, and the
// tabular and JSON views of it the readers use.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// An input read as a stream of bytes: path "-" is standard input; gzip-compressed content
// (one or more members) is decompressed as it is read, and a UTF-8 byte order mark skipped.
class InputSource {
public:
    // Opens path. Throws ImportError (exitFileError) when it cannot be opened or read.
    explicit InputSource(const std::string& path);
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

private:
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

// A CSV file with a header of column names.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    // Index of the first column whose name matches one of names (case-insensitively), or -1.
    int column(std::initializer_list<const char*> names) const;
};

// Parses quoted CSV (RFC 4180: quotes around fields, doubled quotes inside, separators and
// line feeds inside quotes) with libcsv, fields separated by delimiter. Throws ImportError
// (exitBadInput) naming the line for broken quoting, an empty file, or a row with fewer
// fields than the header.
CsvTable parseCsv(const std::string& file, const std::string& content, char delimiter = ',');

// Parses JSON. Throws ImportError (exitBadInput) with the line and column of a syntax error.
nlohmann::json parseJson(const std::string& file, const std::string& content);

// "a string", "null", "an array" and so on, for messages about unexpected JSON values.
std::string describeJson(const nlohmann::json& value);

// The member key of object, or null when the object has no such member.
const nlohmann::json* findMember(const nlohmann::json& object, const char* key);

// A JSON number, or a string that holds one (city lists often quote their numbers).
// False when the value is neither.
bool jsonNumber(const nlohmann::json& value, double& number);
