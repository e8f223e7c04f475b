// CSV through libcsv, with messages that point at the line at fault.
#include "import/input/CsvInput.h"

#include <new>

#include <csv.h>

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"

namespace {

struct CsvState {
    std::vector<CsvRow> rows;
    CsvRow current{0, {}};
    long line = 1;
};

void onCsvField(void* text, size_t length, void* data) {
    CsvState& state = *static_cast<CsvState*>(data);
    if (state.current.fields.empty()) state.current.line = state.line;
    state.current.fields.emplace_back(static_cast<const char*>(text), length);
}

void onCsvRowEnd(int, void* data) {
    CsvState& state = *static_cast<CsvState*>(data);
    state.rows.push_back(std::move(state.current));
    state.current = CsvRow{0, {}};
}

// libcsv trims spaces and tabs around unquoted fields (only spaces when tabs separate them);
// carriage returns end records.
int isCsvSpace(unsigned char c) { return c == CSV_SPACE || c == CSV_TAB; }
int isCsvSpaceOnly(unsigned char c) { return c == CSV_SPACE; }

}  // namespace

void readCsv(const std::string& file, const std::string& content, const std::function<void(const CsvTable&)>& onHeader,
             const std::function<void(const CsvRow&)>& onRow, char delimiter, long linesOmitted, size_t headerOffset,
             long headerLine) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    struct ParserGuard {
        csv_parser& parser;
        ~ParserGuard() { csv_free(&parser); }
    } guard{parser};
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, delimiter == '\t' ? isCsvSpaceOnly : isCsvSpace);
    CsvState state;
    state.line = headerLine;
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
            if (row.fields.size() < table.header.size())
                failAtLine(file, row.line,
                           "expected " + std::to_string(table.header.size()) + " fields as in the header, found " +
                               std::to_string(row.fields.size()));
            onRow(row);
        }
        state.rows.clear();
    };
    // The text goes in one line at a time so that each record knows the line it starts on.
    size_t start = headerOffset;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        if (csv_parse(&parser, content.data() + start, end - start, onCsvField, onCsvRowEnd, &state) != end - start) {
            const int error = csv_error(&parser);
            handOn();
            if (error == CSV_EPARSE) failAtLine(file, state.line, "malformed CSV: a quote inside an unquoted field or after a closing quote");
            if (error == CSV_ENOMEM) throw std::bad_alloc();
            throw ToolError(exitFileError, file + ": " + csv_strerror(error));
        }
        state.line += start == headerOffset ? 1 + linesOmitted : 1;
        start = end;
        handOn();
    }
    --state.line;
    const int finished = csv_fini(&parser, onCsvField, onCsvRowEnd, &state);
    handOn();
    if (finished != 0) failAtLine(file, state.line, "malformed CSV: a quoted field is not closed before the end of the file");
    if (!headerSeen) failAtLine(file, headerLine, "expected a header line of column names, found an empty file");
}
