// JSON through nlohmann::json, with messages that point at the value at fault.
#include "import/input/JsonInput.h"

#include <cmath>
#include <cstring>

#include "common/StrictNumbers.h"
#include "import/input/BadInput.h"

namespace {

nlohmann::json parseJsonWith(const std::string& file, const std::string& content,
                             const nlohmann::json::parser_callback_t& callback) {
    try {
        return nlohmann::json::parse(content, callback);
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number too large for a double (out_of_range.406).
        // The library's text starts with its own tag, "[json.exception.parse_error.101] ".
        std::string what = error.what();
        const size_t tagEnd = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos) what.erase(0, tagEnd + 2);
        // The library quotes the token it stopped at, however long (a number of a gigabyte).
        throw ToolError(exitBadInput, file + ": invalid JSON: " + cutQuotedPieces(what));
    }
}

}  // namespace

nlohmann::json parseJson(const std::string& file, const std::string& content) {
    return parseJsonWith(file, content, nullptr);
}

nlohmann::json parseJson(const std::string& file, const std::string& content, const JsonStream& stream) {
    using Event = nlohmann::json::parse_event_t;
    // The parser reports each event with the depth of the container it opens or closes, and
    // members and elements one deeper; keys[d] is the member being read in the object at d.
    std::vector<bool> isObject;
    JsonKeys keys;
    std::string rootType;
    bool rootTypeSeen = false;
    size_t elementIndex = 0;
    const auto isElement = [&](size_t depth) {
        return stream.elementsKey != nullptr && depth == 2 && isObject[0] && !isObject[1] && keys[0] == stream.elementsKey;
    };
    const auto handElement = [&](const nlohmann::json& element) {
        return !(stream.onElement && stream.onElement(elementIndex++, element, rootTypeSeen ? &rootType : nullptr));
    };
    return parseJsonWith(file, content, [&](int depthValue, Event event, nlohmann::json& parsed) {
        const size_t depth = static_cast<size_t>(depthValue);
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                isObject.resize(depth + 1);
                isObject[depth] = event == Event::object_start;
                keys.resize(depth + 1);
                // A repeated member replaces the one before, and its elements count from 0.
                if (depth == 1 && stream.elementsKey != nullptr && keys[0] == stream.elementsKey) elementIndex = 0;
                return true;
            case Event::key:
                keys.resize(depth);
                keys[depth - 1] = parsed.get<std::string>();
                return true;
            case Event::value:
                if (depth == 1 && isObject[0] && keys[0] == "type" && parsed.is_string()) {
                    rootType = parsed.get<std::string>();
                    rootTypeSeen = true;
                }
                return isElement(depth) ? handElement(parsed) : true;
            case Event::array_end:
                keys.resize(depth);
                if (stream.onArray) stream.onArray(keys, parsed);
                return isElement(depth) ? handElement(parsed) : true;
            case Event::object_end:
                keys.resize(depth);
                return isElement(depth) ? handElement(parsed) : true;
        }
        return true;
    });
}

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
