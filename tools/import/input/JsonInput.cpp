// JSON through nlohmann::json, with messages that point at the value at fault.
#include "import/input/JsonInput.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <streambuf>
#include <utility>

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/input/InputSource.h"

using nlohmann::json;

namespace {

// A line and column as nlohmann counts them: lines from 1, and the characters read so far
// on the line (0 just after a line feed).
struct TextPosition {
    size_t line = 1;
    size_t column = 0;

    void advance(char c) {
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    bool operator<=(const TextPosition& other) const {
        return line < other.line || (line == other.line && column <= other.column);
    }
};

// The longest run of white space between two tokens the parser is shown. nlohmann's lexer
// keeps every character it reads from one token to the next, white space included, so a
// run of gigabytes of spaces (legal JSON) would be held whole; the rest of a longer run is
// passed over, as the parse would pass over it.
constexpr size_t longestWhiteSpace = 4096;

// An InputSource as the stream the JSON parser reads, a block at a time, with runs of white
// space outside strings cut to longestWhiteSpace. Where a run was cut, the position in the
// text shown and in the input are noted, so that a message can name the input's own.
class InputBuffer : public std::streambuf {
public:
    explicit InputBuffer(InputSource& input) : input(input) {}

    // The position in the input of the character at shown, a position in the text shown.
    TextPosition inputPosition(const TextPosition& shown) const {
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            if (!(cut->shown <= shown)) continue;
            TextPosition position = shown;
            position.line = cut->input.line + (shown.line - cut->shown.line);
            if (shown.line == cut->shown.line) position.column = cut->input.column + (shown.column - cut->shown.column);
            return position;
        }
        return shown;
    }

protected:
    int_type underflow() override {
        size_t filled = 0;
        while (filled == 0) {
            const size_t got = input.read(raw, sizeof raw);
            if (got == 0) {
                // The end of the input also ends a run of white space.
                if (runCut) cuts.push_back(Cut{shownAt, inputAt});
                runCut = false;
                return traits_type::eof();
            }
            for (size_t i = 0; i < got; ++i) {
                const char c = raw[i];
                if (inString) {
                    if (escaped) escaped = false;
                    else if (c == '\\') escaped = true;
                    else if (c == '"') inString = false;
                } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                    if (++whiteRun > longestWhiteSpace) {
                        inputAt.advance(c);
                        runCut = true;
                        continue;
                    }
                } else {
                    whiteRun = 0;
                    if (runCut) cuts.push_back(Cut{shownAt, inputAt});
                    runCut = false;
                    inString = c == '"';
                }
                block[filled++] = c;
                shownAt.advance(c);
                inputAt.advance(c);
            }
        }
        setg(block, block, block + filled);
        return traits_type::to_int_type(block[0]);
    }

private:
    // Where a cut run ended: the same character's position in the text shown and in the input.
    struct Cut {
        TextPosition shown;
        TextPosition input;
    };

    InputSource& input;
    char raw[65536];
    char block[65536];
    bool inString = false;
    bool escaped = false;
    size_t whiteRun = 0;
    bool runCut = false;
    TextPosition shownAt;
    TextPosition inputAt;
    std::vector<Cut> cuts;
};

// The parser's message with its "at line L, column C" taken from the text shown to the input.
std::string withInputPosition(std::string message, const InputBuffer& buffer) {
    const std::string marker = "at line ";
    const size_t at = message.find(marker);
    if (at == std::string::npos) return message;
    TextPosition shown;
    int taken = 0;
    if (std::sscanf(message.c_str() + at, "at line %zu, column %zu%n", &shown.line, &shown.column, &taken) != 2)
        return message;
    const TextPosition position = buffer.inputPosition(shown);
    return message.substr(0, at) + marker + std::to_string(position.line) + ", column " +
           std::to_string(position.column) + message.substr(at + static_cast<size_t>(taken));
}

// Builds the document from the parser's events, as nlohmann's own DOM parser does, but
// hands the stream its elements and arrays as they complete. nlohmann's parse with a
// callback searches the whole parent container for a discarded value each time an
// object ends, which makes a container of n objects cost n² (a TopoJSON objects map of
// 200,000 members, minutes); here an element the stream takes is the last one placed
// and is dropped at once.
class DocumentBuilder {
public:
    explicit DocumentBuilder(const JsonStream& stream) : stream(stream) {}

    bool null() { return scalar(json(nullptr)); }
    bool boolean(bool value) { return scalar(json(value)); }
    bool number_integer(json::number_integer_t value) { return scalar(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return scalar(json(value)); }
    bool number_float(json::number_float_t value, const std::string&) { return scalar(json(value)); }
    bool string(std::string& value) { return scalar(json(std::move(value))); }
    bool binary(json::binary_t& value) { return scalar(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool key(std::string& name) {
        keys.back() = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        failure = error.what();
        return false;
    }

    json root;
    std::string failure;  // the parser's message, empty while the text is sound

private:
    // Puts value where the parse stands: the root, the next element, or the member named last.
    json* place(json&& value) {
        if (containers.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *containers.back();
        if (parent.is_array()) {
            json::array_t& elements = parent.get_ref<json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // A repeated member replaces the one before, as in nlohmann's parse.
        json& member = parent.get_ref<json::object_t&>()[keys.back()];
        member = std::move(value);
        return &member;
    }

    // True when the value just completed is an element of the root object's elementsKey array.
    bool isElement() const {
        return stream.elementsKey != nullptr && containers.size() == 2 && containers[0]->is_object() &&
               containers[1]->is_array() && keys[0] == stream.elementsKey;
    }

    bool completed(const json& value) {
        if (!isElement()) return true;
        const size_t index = elementIndex++;
        if (stream.onElement && stream.onElement(index, value, rootTypeSeen ? &rootType : nullptr))
            containers[1]->get_ref<json::array_t&>().pop_back();
        return true;
    }

    bool scalar(json&& value) {
        if (containers.size() == 1 && containers[0]->is_object() && keys[0] == "type" && value.is_string()) {
            rootType = value.get<std::string>();
            rootTypeSeen = true;
        }
        return completed(*place(std::move(value)));
    }

    bool open(json&& container) {
        // A repeated elements member replaces the one before, and its elements count from 0.
        if (containers.size() == 1 && stream.elementsKey != nullptr && containers[0]->is_object() &&
            keys[0] == stream.elementsKey)
            elementIndex = 0;
        // An open container is the last value placed in its parent, which takes no other
        // value until it is closed: the pointer stays valid.
        containers.push_back(place(std::move(container)));
        keys.emplace_back();
        return true;
    }

    bool close() {
        json& closed = *containers.back();
        containers.pop_back();
        keys.pop_back();
        if (closed.is_array() && stream.onArray) stream.onArray(keys, closed);
        return completed(closed);
    }

    const JsonStream& stream;
    std::vector<json*> containers;  // the open objects and arrays, outermost first
    JsonKeys keys;                  // for each open container, the member being read ("" in an array)
    std::string rootType;
    bool rootTypeSeen = false;
    size_t elementIndex = 0;
};

}  // namespace

json parseJson(const std::string& file, const JsonText& text, const JsonStream& stream) {
    DocumentBuilder builder(stream);
    std::string what;
    if (const std::string* content = text.text()) {
        json::sax_parse(*content, &builder);
        what = builder.failure;
    } else {
        InputBuffer buffer(*text.source());
        std::istream in(&buffer);
        json::sax_parse(in, &builder);
        if (!builder.failure.empty()) what = withInputPosition(builder.failure, buffer);
    }
    if (!what.empty()) {
        // A syntax error, or a number too large for a double (out_of_range.406).
        // The library's text starts with its own tag, "[json.exception.parse_error.101] ".
        const size_t tagEnd = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos) what.erase(0, tagEnd + 2);
        // The library quotes the token it stopped at, however long (a number of a gigabyte).
        throw ToolError(exitBadInput, file + ": invalid JSON: " + cutQuotedPieces(what));
    }
    return std::move(builder.root);
}

json parseJson(const std::string& file, const JsonText& text) { return parseJson(file, text, JsonStream{}); }


namespace {

// Subtypes of the packed binary values.
constexpr std::uint8_t packedDoubles = 1;
constexpr std::uint8_t packedIntegers = 2;

// Integers are stored zigzag-encoded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...), seven bits a byte,
// the high bit set on every byte but the last.
void appendInteger(std::vector<std::uint8_t>& bytes, std::int64_t value) {
    std::uint64_t zigzag = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    while (zigzag >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(zigzag | 0x80));
        zigzag >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(zigzag));
}

}  // namespace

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
            integers = integers && value.is_number_integer() && std::fabs(value.get<double>()) < 9007199254740992.0;
        }
    }
    std::vector<std::uint8_t> bytes;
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
    array = nlohmann::json::binary(std::move(bytes), integers ? packedIntegers : packedDoubles);
    return true;
}

PackedPositions::PackedPositions(const nlohmann::json& packed) : bytes(&packed.get_binary()) {
    integers = packed.get_binary().subtype() == packedIntegers;
    if (!integers) {
        count = bytes->size() / (2 * sizeof(double));
        return;
    }
    // Every value ends at a byte without the high bit.
    size_t values = 0;
    for (std::uint8_t byte : *bytes) values += (byte & 0x80) == 0;
    count = values / 2;
}

double PackedPositions::next(size_t& at) const {
    if (!integers) {
        double value;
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
        case nlohmann::json::value_t::binary: return "a ring of positions";
        default: return "an unexpected value";
    }
}

const nlohmann::json* findMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool jsonNumber(const nlohmann::json& value, double& number) {
    if (value.is_number()) {
        number = value.get<double>();
        return true;
    }
    if (value.is_string()) return parseStrictDouble(value.get_ref<const std::string&>(), number);
    return false;
}

bool looksLikeJson(const std::string& firstLine) {
    return !firstLine.empty() && (firstLine[0] == '{' || firstLine[0] == '[');
}
