// JSON read with nlohmann::json, whole or streamed, with messages that point at the value at fault.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>


class InputSource;

// A JSON document to parse: a whole text, or an input read block by block as the parse
// goes (never held whole). Either converts implicitly, so a reader takes both.
class JsonText {
public:
    JsonText(const std::string& content) : content(&content) {}  // NOLINT: implicit by design
    JsonText(InputSource& input) : input(&input) {}               // NOLINT: implicit by design

    const std::string* text() const { return content; }
    InputSource* source() const { return input; }

private:
    const std::string* content = nullptr;
    InputSource* input = nullptr;
};

// Parses JSON. Throws ToolError (exitBadInput) with the line and column of a syntax error.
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

// True when the first line of a content opens JSON text: { or [.
bool looksLikeJson(const std::string& firstLine);
