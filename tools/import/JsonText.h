// Where a JSON document comes from, and its parse as a stream of events: the document
// is built only from what the reader keeps, so a file's white space, and the features a
// reader takes one at a time, cost no memory.
#pragma once

#include <string>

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
