// The status and body rules of FDSN event services as they behave: USGS refuses with 400 and
// "exceeds search limit", SeisComP with 413; no data is 204 or 404 "no data"; busy is 429,
// 408 or 5xx; a maintenance page comes with 200.
#include "import/fetch/FdsnAnswers.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "common/AsciiText.h"
#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"

namespace {

std::string bodyWords(const std::string& body, bool skipStatus);

bool looksLikeWebPage(const std::string& head) {
    const size_t first = head.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    const std::string start = asciiLowered(head.substr(first == std::string::npos ? 0 : first, 512));
    return start.rfind("<!doctype html", 0) == 0 || start.rfind("<html", 0) == 0 ||
           (start.rfind("<", 0) == 0 && start.find("<html") != std::string::npos);
}

AnswerMeaning meaning(AnswerKind kind, const std::string& problem = std::string()) {
    AnswerMeaning made;
    made.kind = kind;
    made.problem = problem;
    return made;
}

// The name of an XML document's root element, in lower case and without its prefix.
std::string rootElement(const std::string& head) {
    for (size_t at = head.find('<'); at != std::string::npos; at = head.find('<', at + 1)) {
        const char next = at + 1 < head.size() ? head[at + 1] : '\0';
        if (next == '?' || next == '!') continue;  // the declaration, comments, a doctype
        const size_t end = head.find_first_of(" \t\r\n/>", at + 1);
        std::string name = asciiLowered(head.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        const size_t colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }
    return std::string();
}

// True when the XML holds an event element ("<event ", "<q:event>").
bool holdsEvent(const std::string& lowered) {
    for (size_t at = lowered.find("event"); at != std::string::npos; at = lowered.find("event", at + 1)) {
        const char before = at > 0 ? lowered[at - 1] : '\0';
        const char after = at + 5 < lowered.size() ? lowered[at + 5] : '\0';
        if ((before == '<' || before == ':') && (after == ' ' || after == '>' || after == '\n' || after == '\t')) return true;
    }
    return false;
}

// Why a 200 answer is not a whole catalogue, as a retry or a failure; nullopt when it is one.
std::optional<AnswerMeaning> bodyProblem(const HttpAnswer& answer) {
    if (answer.decodedBytes == 0) return std::nullopt;
    if (looksLikeWebPage(answer.head))
        return meaning(AnswerKind::retry,
                       "the service answered with a web page, not a catalogue: " + serviceMessage(answer.head));
    const size_t first = answer.head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    if (answer.head[first] == '<') {
        // An error page in XML, or a QuakeML document that holds nothing but an error's words.
        const std::string root = rootElement(answer.head);
        if (root != "quakeml")
            return meaning(AnswerKind::retry, "the service answered with an XML document that is not QuakeML (<" +
                                                  root + ">): " + serviceMessage(answer.head));
        const std::string words = bodyWords(answer.head, false);
        if (answer.decodedBytes <= answer.head.size() && !holdsEvent(asciiLowered(answer.head)) &&
            asciiLowered(words).find("error") != std::string::npos)
            return meaning(AnswerKind::retry, "the service answered with QuakeML that holds no events but says: " + words);
        // QuakeML ends with its root's end tag; anything else has been cut short.
        const size_t last = answer.tail.find_last_not_of(" \t\r\n");
        const std::string end = asciiLowered(answer.tail.substr(0, last == std::string::npos ? 0 : last + 1));
        if (end.size() >= 8 && end.compare(end.size() - 8, 8, "quakeml>") == 0) return std::nullopt;
        return meaning(AnswerKind::retry, "the QuakeML answer ends before its end tag");
    }
    if (answer.head[first] == '{' || answer.head[first] == '[')
        return meaning(AnswerKind::failed, "the service answered with JSON, not FDSN text or QuakeML");
    if (answer.tail.back() != '\n') return meaning(AnswerKind::retry, "the answer ends in the middle of a line");
    return std::nullopt;
}

// What every answer may mean before its request's kind matters: a broken transfer, a busy service.
std::optional<AnswerMeaning> transferMeaning(const HttpAnswer& answer) {
    if (!answer.transferred && answer.tooLarge) return meaning(AnswerKind::tooLarge, answer.transferError);
    if (!answer.transferred)
        return meaning(answer.retryable ? AnswerKind::retry : AnswerKind::failed, answer.transferError);
    if (answer.status == 429 || answer.status == 408 || answer.status >= 500) {
        AnswerMeaning busy = meaning(AnswerKind::retry, "HTTP " + std::to_string(answer.status) + ": " +
                                                            serviceMessage(answer.head));
        busy.retryAfterS = answer.retryAfterS;
        return busy;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The text of a body on one line, tags dropped; with skipStatus, a leading "Error 400: ..."
// line left out.
std::string bodyWords(const std::string& body, bool skipStatus) {
    std::string text;
    bool inTag = false;
    for (const char c : body.substr(0, 4096)) {
        if (c == '<') inTag = true;
        else if (c == '>') { inTag = false; text += '\n'; }
        else if (!inTag) text += c;
    }
    std::istringstream lines(text);
    std::string line;
    std::string message;
    while (std::getline(lines, line) && message.size() < 200) {
        std::string words;
        std::istringstream split(line);
        for (std::string word; split >> word;) words += (words.empty() ? "" : " ") + word;
        if (words.empty()) continue;
        if (skipStatus && message.empty() && words.rfind("Error ", 0) == 0 && words.size() > 6 &&
            std::isdigit(static_cast<unsigned char>(words[6])))
            continue;
        message += (message.empty() ? "" : " ") + words;
    }
    return cutInput(message);
}

}  // namespace

std::string serviceMessage(const std::string& body) { return bodyWords(body, true); }

size_t statedLimit(const std::string& text) {
    for (const char* key : {"search limit of ", "\"maxAllowed\":"}) {
        const size_t at = asciiLowered(text).find(asciiLowered(key));
        if (at == std::string::npos) continue;
        const char* digits = text.c_str() + at + std::string(key).size();
        while (*digits == ' ') ++digits;
        const long long value = std::strtoll(digits, nullptr, 10);
        if (value > 0) return static_cast<size_t>(value);
    }
    return 0;
}

size_t statedMatching(const std::string& text) {
    const size_t at = text.find(" matching events");
    if (at == std::string::npos) return 0;
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return start < at ? static_cast<size_t>(std::strtoull(text.c_str() + start, nullptr, 10)) : 0;
}

AnswerMeaning countMeaning(const HttpAnswer& answer) {
    if (std::optional<AnswerMeaning> trouble = transferMeaning(answer)) return *trouble;
    AnswerMeaning counted = meaning(AnswerKind::noCount);
    if (answer.status != 200) return counted;
    counted.statedLimit = statedLimit(answer.head);
    // A plain number, or JSON's "count" (format=geojson).
    std::string text = answer.head;
    const size_t key = text.find("\"count\"");
    if (key != std::string::npos) text = text.substr(text.find(':', key) + 1, std::string::npos);
    text = text.substr(0, text.find_first_of(",}"));
    const size_t first = text.find_first_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    int64_t value = -1;
    if (parseStrictInteger(text, value) && value >= 0) {
        counted.kind = AnswerKind::counted;
        counted.count = static_cast<size_t>(value);
    }
    return counted;
}

AnswerMeaning queryMeaning(const HttpAnswer& answer, const std::string& format, size_t limit) {
    if (std::optional<AnswerMeaning> trouble = transferMeaning(answer)) return *trouble;
    const std::string lowered = asciiLowered(answer.head);
    if (answer.status == 413 || (answer.status == 400 && lowered.find("limit") != std::string::npos)) {
        AnswerMeaning refused = meaning(AnswerKind::refused);
        refused.statedLimit = statedLimit(answer.head);
        refused.matching = statedMatching(answer.head);
        return refused;
    }
    const std::string message = serviceMessage(answer.head);
    if (answer.status == 400 && format == "text" && asciiLowered(message).find("format") != std::string::npos)
        return meaning(AnswerKind::formatRefused);
    if (answer.status == 204 || (answer.status == 404 && lowered.find("no data") != std::string::npos))
        return meaning(AnswerKind::noData);
    if (answer.status != 200)
        return meaning(AnswerKind::failed,
                       "HTTP " + std::to_string(answer.status) + (message.empty() ? "" : ": " + message));
    if (std::optional<AnswerMeaning> problem = bodyProblem(answer)) return *problem;
    // A service that cuts its answer at its limit, rather than refusing, answers exactly the
    // limit: such an answer is split too. One of more events than the limit is whole (the
    // limit known is not the service's).
    const size_t headerLines = answer.head.rfind('#', 0) == 0 ? 1 : 0;
    if (limit > 0 && format == "text" && answer.lines >= headerLines && answer.lines - headerLines == limit)
        return meaning(AnswerKind::truncated);
    return meaning(AnswerKind::answered);
}
