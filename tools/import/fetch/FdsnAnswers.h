// What an FDSN event service's answer means: a count, a refusal of too many events, a
// catalogue, no data, a passing trouble to ask again about, or a failure; read from the
// HTTP status, the headers and the body's head and tail alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "import/fetch/HttpTransfers.h"

enum class AnswerKind {
    counted,        // a count answer's number: count (and statedLimit when it says one)
    noCount,        // a count answer without a number: the service does not count
    refused,        // too many events: statedLimit and matching when the refusal says them
    formatRefused,  // the service writes no FDSN text
    noData,         // no events (204, or 404 "no data")
    answered,       // a catalogue, whole as far as its end shows
    truncated,      // FDSN text of exactly the limit's events: maybe cut at a limit it did not state
    tooLarge,       // more bytes or lines than one answer may hold: problem says which
    retry,          // may pass: problem says what, retryAfterS when the service said when
    failed,         // asking again will not mend it: problem says why
};

struct AnswerMeaning {
    AnswerKind kind = AnswerKind::failed;
    size_t count = 0;
    size_t statedLimit = 0;  // 0 when not stated
    size_t matching = 0;     // 0 when not stated
    std::string problem;
    std::optional<long> retryAfterS;
};

// The service's own words from an error answer, on one line: tags dropped, a leading
// "Error 400: ..." status line left out, cut as input is quoted in messages.
std::string serviceMessage(const std::string& body);

// The limit a text states ("exceeds search limit of 20000", a JSON count's "maxAllowed":20000),
// 0 when it states none.
size_t statedLimit(const std::string& text);

// The events a refusal says the query matched ("102133 matching events"), 0 when it does not say.
size_t statedMatching(const std::string& text);

// What the answer to a count request means.
AnswerMeaning countMeaning(const HttpAnswer& answer);

// What the answer to a query in format ("text" or "xml") means, with limit the most events
// the service is known to answer at once (0: none known).
AnswerMeaning queryMeaning(const HttpAnswer& answer, const std::string& format, size_t limit);
