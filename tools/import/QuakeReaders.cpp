// The three catalogue readers. They check every value they take and report the first
// bad one; magnitude is the only field allowed to be missing.
#include "import/QuakeReaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <strings.h>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/Numbers.h"
#include "import/ImportError.h"
#include "import/InputFile.h"
#include "import/IsoTime.h"

using nlohmann::json;

namespace {

const char* const isoExample = "an ISO 8601 time such as 2018-02-07T01:26:13.840Z";

void checkPosition(double latitude, double longitude, const std::function<void(const std::string&)>& fail) {
    if (latitude < -90.0 || latitude > 90.0) fail("latitude " + std::to_string(latitude) + " lies outside -90 to 90");
    if (longitude < -360.0 || longitude > 360.0)
        fail("longitude " + std::to_string(longitude) + " lies outside -360 to 360");
}

// No scale reaches past 10 and no quake lies below the centre of the Earth: a value
// beyond either is garbage, and one beyond a float's range the viewer cannot read.
void checkMagnitudeAndDepth(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail) {
    if (quake.hasMagnitude && !(quake.magnitude >= -10.0 && quake.magnitude <= 10.0))
        fail("magnitude " + std::to_string(quake.magnitude) + " lies outside -10 to 10");
    if (!(quake.depthKm >= -1000.0 && quake.depthKm <= 6371.0))
        fail("depth " + std::to_string(quake.depthKm) + " km lies outside -1000 to 6371");
}

// Times in milliseconds since 1970 are taken for the years 0 to 9999 that ISO times
// can write; beyond them no catalogue holds a quake, and the number need not fit 64 bits.
constexpr double earliestMilliseconds = -62167219200000.0;  // 0000-01-01T00:00:00Z
constexpr double latestMilliseconds = 253402300799999.0;    // 9999-12-31T23:59:59.999Z

// Floor division: an instant just before 1970 belongs to the hundredth before, not after.
int64_t hundredthsFromMilliseconds(int64_t milliseconds) {
    int64_t q = milliseconds / 10;
    if (milliseconds % 10 != 0 && milliseconds < 0) --q;
    return q;
}

// EMSC writes a two-letter code: known (k), suspected (s) or felt (f), then e for an
// earthquake or x for an explosion. Other codes are kept as written, so they can be named.
std::string emscType(std::string_view code) {
    const std::string type = normalType(code);
    if (type.size() == 2 && (type[0] == 'k' || type[0] == 's' || type[0] == 'f')) {
        if (type[1] == 'e') return earthquakeType;
        if (type[1] == 'x') return "explosion";
    }
    return type.empty() ? type : "evtype " + type;
}

}  // namespace

std::string normalType(std::string_view text) {
    std::string type(trimmed(text));
    // ASCII only, as std::tolower does in the C locale the importer runs in, without its call per byte.
    for (char& c : type) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return type;
}

void checkQuakeValues(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail) {
    checkPosition(quake.latitude, quake.longitude, fail);
    checkMagnitudeAndDepth(quake, fail);
}

namespace {

// Asks the kernel to back the whole pages of a large block with huge pages, which a million
// events fill in a few dozen faults rather than tens of thousands. Only advice: where it is
// not taken, nothing changes.
void adviseLargePages(void* start, size_t bytes) {
    constexpr uintptr_t hugePage = uintptr_t{1} << 21;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(hugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The fields of one USGS record as views into the content; only those read are exact.
using FieldViews = std::vector<std::string_view>;

// The position of the first comma or quote in line from at on, or its size. Fields are
// short: sixteen bytes compared at once mostly hold the end of one, found without a loop
// whose exit the branch predictor would miss on every field.
size_t nextCommaOrQuote(std::string_view line, size_t at) {
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; at + 16 <= line.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
        const unsigned marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote))));
        if (marks != 0) return at + static_cast<size_t>(__builtin_ctz(marks));
    }
#endif
    while (at < line.size() && line[at] != ',' && line[at] != '"') ++at;
    return at;
}

// Splits one line of a USGS CSV the way libcsv would, for the lines that need none of its
// care: false when the line holds a quote out of place, a quoted field that does not end on
// this line, a carriage return or fewer fields than the header, or when a column that is read
// holds a doubled quote. Such a file is read again through libcsv, which names the fault.
// Only the first readCount fields are given (every column read lies among them); those after
// are counted, and split only when they hold a quote.
bool splitPlainLine(std::string_view line, size_t wanted, const std::vector<bool>& read, size_t readCount,
                    FieldViews& fields) {
    fields.clear();
    size_t at = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        if (fields.size() == readCount) {
            const std::string_view rest = line.substr(at);
            if (rest.find('"') == std::string_view::npos)
                return fields.size() + static_cast<size_t>(std::count(rest.begin(), rest.end(), ',')) + 1 >= wanted;
        }
        while (at < line.size() && isSpace(line[at])) ++at;
        if (at < line.size() && line[at] == '"') {
            const size_t start = ++at;
            bool doubled = false;
            while (true) {
                const size_t quote = line.find('"', at);
                if (quote == std::string_view::npos) return false;
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    doubled = true;
                    at = quote + 2;
                    continue;
                }
                if (doubled && fields.size() < read.size() && read[fields.size()]) return false;
                fields.push_back(line.substr(start, quote - start));
                at = quote + 1;
                break;
            }
            while (at < line.size() && isSpace(line[at])) ++at;
            if (at == line.size()) break;
            if (line[at] != ',') return false;
            ++at;
            continue;
        }
        const size_t end = nextCommaOrQuote(line, at);
        if (end < line.size() && line[end] == '"') return false;
        // Built from its two ends in registers: a view trimmed in memory and then copied
        // stalls on every field.
        size_t stop = end;
        while (stop > at && isSpace(line[stop - 1])) --stop;
        fields.emplace_back(line.data() + at, stop - at);
        if (end == line.size()) break;
        at = end + 1;
    }
    return fields.size() >= wanted;
}

}  // namespace

std::vector<ImportedQuake> readUsgsCsv(const std::string& file, const ReadMore& readMore, size_t sizeHint) {
    int timeColumn = -1;
    int latitudeColumn = -1;
    int longitudeColumn = -1;
    int depthColumn = -1;
    int magnitudeColumn = -1;
    int typeColumn = -1;
    int idColumn = -1;
    int updatedColumn = -1;
    size_t headerSize = 0;
    const auto onHeader = [&](const CsvTable& table) {
        headerSize = table.header.size();
        timeColumn = table.column({"time"});
        latitudeColumn = table.column({"latitude", "lat"});
        longitudeColumn = table.column({"longitude", "lon", "lng"});
        depthColumn = table.column({"depth"});
        magnitudeColumn = table.column({"mag", "magnitude"});
        typeColumn = table.column({"type"});
        idColumn = table.column({"id"});
        updatedColumn = table.column({"updated"});
        const std::pair<int, const char*> required[] = {
            {timeColumn, "time"}, {latitudeColumn, "latitude"}, {longitudeColumn, "longitude"},
            {depthColumn, "depth"}, {magnitudeColumn, "mag"}};
        for (const auto& [index, name] : required) {
            if (index < 0) failAtLine(file, 1, std::string("expected a column named \"") + name + "\" in the header");
        }
    };

    std::vector<ImportedQuake> quakes;
    // One record of either reading: field(i) is the text of column i.
    const auto convert = [&](const auto& field, long line) {
        const auto number = [&](int index, const char* name) {
            double value = 0.0;
            if (!parseDouble(field(index), value))
                failAtLine(file, line,
                           std::string("column \"") + name + "\": expected a number, found " + quotedInput(std::string(field(index))));
            return value;
        };
        ImportedQuake& quake = quakes.emplace_back();
        if (!parseIsoTime(field(timeColumn), quake.hundredths))
            failAtLine(file, line,
                       std::string("column \"time\": expected ") + isoExample + ", found " + quotedInput(std::string(field(timeColumn))));
        quake.latitude = number(latitudeColumn, "latitude");
        quake.longitude = number(longitudeColumn, "longitude");
        quake.depthKm = number(depthColumn, "depth");
        quake.hasMagnitude = !trimmed(field(magnitudeColumn)).empty();
        if (quake.hasMagnitude) quake.magnitude = number(magnitudeColumn, "mag");
        if (typeColumn >= 0) quake.eventType = normalType(field(typeColumn));
        if (idColumn >= 0) quake.id = trimmed(field(idColumn));
        if (updatedColumn >= 0 && !trimmed(field(updatedColumn)).empty()) {
            quake.hasUpdated = parseIsoTime(trimmed(field(updatedColumn)), quake.updated);
            if (!quake.hasUpdated)
                failAtLine(file, line,
                           std::string("column \"updated\": expected ") + isoExample + ", found " +
                               quotedInput(std::string(field(updatedColumn))));
        }
        const auto fail = [&](const std::string& what) { failAtLine(file, line, what); };
        checkPosition(quake.latitude, quake.longitude, fail);
        checkMagnitudeAndDepth(quake, fail);
    };

    // The content goes through a buffer of whole lines, refilled from readMore, so a large
    // file is never held whole: buffer[lineStart, filled) is read but not yet taken.
    std::string buffer(size_t{1} << 18, '\0');
    size_t lineStart = 0;
    size_t filled = 0;
    bool ended = false;
    // The next line without its line feed, false at the end; a line longer than the buffer
    // makes it grow.
    const auto nextLine = [&](std::string_view& text) {
        size_t searched = lineStart;
        while (true) {
            const void* feed = std::memchr(buffer.data() + searched, '\n', filled - searched);
            if (feed != nullptr) {
                const size_t end = static_cast<size_t>(static_cast<const char*>(feed) - buffer.data());
                text = std::string_view(buffer).substr(lineStart, end - lineStart);
                lineStart = end + 1;
                return true;
            }
            if (ended) {
                if (lineStart == filled) return false;
                text = std::string_view(buffer).substr(lineStart, filled - lineStart);
                lineStart = filled;
                return true;
            }
            searched = filled - lineStart;
            std::memmove(buffer.data(), buffer.data() + lineStart, filled - lineStart);
            filled -= lineStart;
            lineStart = 0;
            if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
            const size_t got = readMore(buffer.data() + filled, buffer.size() - filled);
            filled += got;
            ended = got == 0;
        }
    };
    // The rest of the content from the line not yet taken, read whole after prefix: what
    // libcsv reads.
    const auto rest = [&](const std::string& prefix) {
        std::string content = prefix;
        content.append(buffer, lineStart, filled - lineStart);
        buffer = std::string();
        char block[65536];
        for (size_t got = 0; !ended && (got = readMore(block, sizeof block)) > 0;) content.append(block, got);
        return content;
    };

    // ComCat's own files are read line by line without libcsv: a record per line, quotes only
    // around places. The header still goes through libcsv, and from the first line out of the
    // plain (a quote out of place, a line break in quotes) the rest of the file goes there.
    std::string_view headerLine;
    if (!nextLine(headerLine)) headerLine = std::string_view();
    const bool plainHeader = std::count(headerLine.begin(), headerLine.end(), '"') % 2 == 0 &&
                             headerLine.find('\r') == std::string_view::npos;
    if (!plainHeader) {
        lineStart = 0;
        readCsv(file, rest(std::string()), onHeader, [&](const CsvRow& row) {
            convert([&](int index) { return std::string_view(row.fields[static_cast<size_t>(index)]); }, row.line);
        });
        return quakes;
    }
    const std::string header(headerLine);
    readCsv(file, header + "\n", onHeader, [](const CsvRow&) {});
    // One record per line at most: reserving for the lines the size suggests spares the
    // copies of a growing vector, and room reserved beyond them is never touched.
    if (sizeHint > 0) {
        const size_t sample = filled - lineStart;
        const size_t lines = static_cast<size_t>(std::count(buffer.data() + lineStart, buffer.data() + filled, '\n'));
        if (lines > 0 && sample > 0) quakes.reserve(sizeHint / (sample / lines + 1) * 5 / 4 + lines + 1);
        adviseLargePages(quakes.data(), quakes.capacity() * sizeof(ImportedQuake));
    }
    std::vector<bool> read(headerSize, false);
    size_t readCount = 0;
    for (int column : {timeColumn, latitudeColumn, longitudeColumn, depthColumn, magnitudeColumn, typeColumn, idColumn,
                       updatedColumn}) {
        if (column < 0) continue;
        read[static_cast<size_t>(column)] = true;
        readCount = std::max(readCount, static_cast<size_t>(column) + 1);
    }
    FieldViews fields;
    fields.reserve(headerSize + 1);
    const auto field = [&](int index) { return fields[static_cast<size_t>(index)]; };
    long line = 2;
    for (std::string_view text; ; ++line) {
        const size_t start = lineStart;
        if (!nextLine(text)) return quakes;
        if (text.empty()) continue;
        if (text.find('\r') != std::string_view::npos || !splitPlainLine(text, headerSize, read, readCount, fields)) {
            lineStart = start;
            break;
        }
        convert(field, line);
    }
    // The lines before were plain, and libcsv reads them alike: it starts at this one.
    readCsv(
        file, rest(header + "\n"), onHeader,
        [&](const CsvRow& row) {
            convert([&](int index) { return std::string_view(row.fields[static_cast<size_t>(index)]); }, row.line);
        },
        ',', line - 2);
    return quakes;
}

std::vector<ImportedQuake> readUsgsCsv(const std::string& file, std::string_view content) {
    size_t at = 0;
    const auto readMore = [&](char* buffer, size_t size) {
        const size_t taken = std::min(size, content.size() - at);
        std::memcpy(buffer, content.data() + at, taken);
        at += taken;
        return taken;
    };
    return readUsgsCsv(file, readMore, content.size());
}

namespace {

// One quake from a Feature of a USGS or EMSC feed at path at.
ImportedQuake quakeOfFeature(const std::string& file, const json& feature, const std::string& at) {
    const json* geometry = findMember(feature, "geometry");
    const json* geometryType = geometry ? findMember(*geometry, "type") : nullptr;
    if (geometryType == nullptr || *geometryType != "Point")
        failAtPath(file, at + "/geometry/type",
                   "expected \"Point\", found " + (geometryType ? describeJson(*geometryType) : "nothing"));
    const json* coordinates = findMember(*geometry, "coordinates");
    if (coordinates == nullptr || !coordinates->is_array() || coordinates->size() < 2)
        failAtPath(file, at + "/geometry/coordinates",
                   "expected [longitude, latitude, depth], found " + (coordinates ? describeJson(*coordinates) : "nothing"));
    for (size_t k = 0; k < coordinates->size() && k < 3; ++k) {
        if (!(*coordinates)[k].is_number())
            failAtPath(file, at + "/geometry/coordinates/" + std::to_string(k),
                       "expected a number, found " + describeJson((*coordinates)[k]));
    }
    const json* properties = findMember(feature, "properties");
    if (properties == nullptr || !properties->is_object())
        failAtPath(file, at + "/properties", "expected an object, found " + (properties ? describeJson(*properties) : "nothing"));

    ImportedQuake quake{};
    quake.longitude = (*coordinates)[0].get<double>();
    quake.latitude = (*coordinates)[1].get<double>();
    const json* time = findMember(*properties, "time");
    bool emsc = false;
    if (time != nullptr && time->is_number()) {
        const double milliseconds = std::floor(time->get<double>());
        if (!(milliseconds >= earliestMilliseconds && milliseconds <= latestMilliseconds))
            failAtPath(file, at + "/properties/time",
                       "expected milliseconds since 1970 of a year from 0 to 9999, found " + time->dump());
        quake.hundredths = hundredthsFromMilliseconds(static_cast<int64_t>(milliseconds));
    } else if (time != nullptr && time->is_string() && parseIsoTime(time->get<std::string>(), quake.hundredths)) {
        emsc = true;
    } else {
        failAtPath(file, at + "/properties/time",
                   std::string("expected milliseconds since 1970 or ") + isoExample + ", found " +
                       (time ? describeJson(*time) : "nothing"));
    }
    const json* depth = findMember(*properties, "depth");
    if (emsc && depth != nullptr && depth->is_number()) {
        quake.depthKm = depth->get<double>();
    } else if (coordinates->size() >= 3) {
        quake.depthKm = (*coordinates)[2].get<double>() * (emsc ? -1.0 : 1.0);
    } else {
        failAtPath(file, at + "/geometry/coordinates", "expected [longitude, latitude, depth], found no depth");
    }
    const json* magnitude = findMember(*properties, "mag");
    quake.hasMagnitude = magnitude != nullptr && !magnitude->is_null();
    if (quake.hasMagnitude) {
        if (!magnitude->is_number())
            failAtPath(file, at + "/properties/mag", "expected a number or null, found " + describeJson(*magnitude));
        quake.magnitude = magnitude->get<double>();
    }
    // USGS names the type in "type", EMSC in a code in "evtype"; either may be absent.
    if (const json* type = findMember(*properties, "type"); type != nullptr && type->is_string())
        quake.eventType = normalType(type->get<std::string>());
    else if (const json* code = findMember(*properties, "evtype"); code != nullptr && code->is_string())
        quake.eventType = emscType(code->get<std::string>());
    if (const json* id = findMember(feature, "id"); id != nullptr && (id->is_string() || id->is_number_integer()))
        quake.id = id->is_string() ? id->get<std::string>() : id->dump();
    if (const json* updated = findMember(*properties, "updated"); updated != nullptr && updated->is_number()) {
        const double milliseconds = std::floor(updated->get<double>());
        quake.hasUpdated = milliseconds >= earliestMilliseconds && milliseconds <= latestMilliseconds;
        if (quake.hasUpdated) quake.updated = hundredthsFromMilliseconds(static_cast<int64_t>(milliseconds));
    } else if (const json* revised = findMember(*properties, "lastupdate"); revised != nullptr && revised->is_string()) {
        quake.hasUpdated = parseIsoTime(revised->get<std::string>(), quake.updated);
    }
    checkPosition(quake.latitude, quake.longitude,
                  [&](const std::string& what) { failAtPath(file, at + "/geometry/coordinates", what); });
    checkMagnitudeAndDepth(quake, [&](const std::string& what) { failAtPath(file, at, what); });
    return quake;
}

}  // namespace

std::vector<ImportedQuake> readQuakeGeoJson(const std::string& file, const JsonText& content) {
    // Each feature becomes a quake as soon as it is parsed and is then dropped, so the
    // document is never held whole; a feed whose "type" comes after its features is read whole.
    std::vector<ImportedQuake> quakes;
    JsonStream stream;
    stream.elementsKey = "features";
    stream.onElement = [&](size_t index, const json& feature, const std::string* rootType) {
        if (rootType == nullptr || *rootType != "FeatureCollection") return false;
        quakes.push_back(quakeOfFeature(file, feature, "/features/" + std::to_string(index)));
        return true;
    };
    const json root = parseJson(file, content, stream);
    const json* type = findMember(root, "type");
    if (type == nullptr || *type != "FeatureCollection")
        failAtPath(file, "/type", "expected \"FeatureCollection\", found " + (type ? describeJson(*type) : "nothing"));
    const json* features = findMember(root, "features");
    if (features == nullptr || !features->is_array())
        failAtPath(file, "/features", "expected an array of features, found " + (features ? describeJson(*features) : "nothing"));
    for (size_t i = 0; i < features->size(); ++i)
        quakes.push_back(quakeOfFeature(file, (*features)[i], "/features/" + std::to_string(i)));
    return quakes;
}

std::vector<ImportedQuake> readFdsnText(const std::string& file, const std::string& content) {
    // Column positions of the standard header, used when the file has none.
    int timeColumn = 1;
    int latitudeColumn = 2;
    int longitudeColumn = 3;
    int depthColumn = 4;
    int magnitudeColumn = 10;
    int idColumn = 0;
    bool headerSeen = false;

    std::vector<ImportedQuake> quakes;
    long lineNumber = 0;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line = trimmed(std::string_view(content).substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;

        std::vector<std::string> fields;
        size_t from = line[0] == '#' ? 1 : 0;
        while (true) {
            const size_t bar = line.find('|', from);
            fields.emplace_back(trimmed(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        if (line[0] == '#') {
            // Only the first '#' line with column names is the header; others are comments.
            if (headerSeen || !quakes.empty() || line.find('|') == std::string_view::npos) continue;
            headerSeen = true;
            const auto find = [&](std::initializer_list<const char*> names) {
                for (const char* name : names) {
                    for (size_t i = 0; i < fields.size(); ++i) {
                        if (strcasecmp(fields[i].c_str(), name) == 0) return static_cast<int>(i);
                    }
                }
                return -1;
            };
            timeColumn = find({"Time"});
            latitudeColumn = find({"Latitude"});
            longitudeColumn = find({"Longitude"});
            depthColumn = find({"Depth/km", "Depth"});
            magnitudeColumn = find({"Magnitude"});
            idColumn = find({"EventID"});
            const std::pair<int, const char*> required[] = {{timeColumn, "Time"}, {latitudeColumn, "Latitude"},
                                                            {longitudeColumn, "Longitude"}, {depthColumn, "Depth/km"},
                                                            {magnitudeColumn, "Magnitude"}};
            for (const auto& [index, name] : required) {
                if (index < 0)
                    failAtLine(file, lineNumber, std::string("expected a column named \"") + name + "\" in the header");
            }
            continue;
        }

        const int needed = std::max({timeColumn, latitudeColumn, longitudeColumn, depthColumn, magnitudeColumn}) + 1;
        if (static_cast<int>(fields.size()) < needed)
            failAtLine(file, lineNumber,
                       "expected at least " + std::to_string(needed) + " fields separated by '|', found " +
                           std::to_string(fields.size()));
        const auto number = [&](int index, const char* name) {
            double value = 0.0;
            if (!parseDouble(fields[index], value))
                failAtLine(file, lineNumber, std::string("field \"") + name + "\": expected a number, found " + quotedInput(fields[index]));
            return value;
        };
        ImportedQuake quake{};
        if (!parseIsoTime(fields[timeColumn], quake.hundredths))
            failAtLine(file, lineNumber,
                       std::string("field \"Time\": expected ") + isoExample + ", found " + quotedInput(fields[timeColumn]));
        quake.latitude = number(latitudeColumn, "Latitude");
        quake.longitude = number(longitudeColumn, "Longitude");
        quake.depthKm = number(depthColumn, "Depth/km");
        quake.hasMagnitude = !fields[magnitudeColumn].empty();
        if (quake.hasMagnitude) quake.magnitude = number(magnitudeColumn, "Magnitude");
        // The format has no event type: every event is taken as an earthquake.
        if (idColumn >= 0 && idColumn < static_cast<int>(fields.size())) quake.id = fields[idColumn];
        checkPosition(quake.latitude, quake.longitude, [&](const std::string& what) { failAtLine(file, lineNumber, what); });
        checkMagnitudeAndDepth(quake, [&](const std::string& what) { failAtLine(file, lineNumber, what); });
        quakes.push_back(quake);
    }
    return quakes;
}
