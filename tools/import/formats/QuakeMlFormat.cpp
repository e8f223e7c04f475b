// QuakeML through libxml2's xmlTextReader: one pass over the nodes, collecting the origins
// and magnitudes of the current event only. Element names are compared by their local name,
// so the q: wrapper, a default namespace or the real-time flavour all read the same.
#include "import/formats/QuakeMlFormat.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <libxml/xmlreader.h>

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/IsoTime.h"
#include "import/formats/QuakeValues.h"

namespace {

// One origin or magnitude of an event, as given (values as text until the event ends).
struct OriginText {
    std::string id;
    std::string time;
    std::string latitude;
    std::string longitude;
    std::string depth;
    long line = 0;
};

struct MagnitudeText {
    std::string id;
    std::string value;
    long line = 0;
};

// Where in an event the reader is; each value lives at .../<field>/value.
enum class Field { none, time, latitude, longitude, depth, mag, preferredOrigin, preferredMagnitude, type, creationInfo };

struct ReaderContext {
    InputSource* input;
    std::exception_ptr failure;  // a C callback cannot throw: it is kept and thrown after
    std::string xmlError;
    long xmlErrorLine = 0;
};

int readCallback(void* context, char* buffer, int length) {
    ReaderContext& reader = *static_cast<ReaderContext*>(context);
    try {
        return static_cast<int>(reader.input->read(buffer, static_cast<size_t>(length)));
    } catch (...) {
        reader.failure = std::current_exception();
        return -1;
    }
}

int closeCallback(void*) { return 0; }

// libxml2's message in the importer's words: the limits it names are its options' (a
// user of the importer has no XML_PARSE_HUGE to set), and a message that quotes the input
// (an element's name) is cut to one bounded line.
std::string ownXmlMessage(std::string message) {
    int depth = 0;
    if (std::sscanf(message.c_str(), "Excessive depth in document: %d", &depth) == 1)
        return "elements nested more than " + std::to_string(depth) + " deep, deeper than any QuakeML document";
    if (std::sscanf(message.c_str(), "xmlParseElementChildrenContentDecl : depth %d", &depth) == 1)
        return "a DTD element declaration nested more than " + std::to_string(depth) + " deep";
    message = message.substr(0, message.find('\n'));
    return cutInput(message.substr(0, message.find(", use XML_PARSE_HUGE")));
}

void errorCallback(void* context, const char* message, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator) {
    ReaderContext& reader = *static_cast<ReaderContext*>(context);
    if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR) return;
    if (!reader.xmlError.empty()) return;
    reader.xmlError = message != nullptr ? message : "unreadable XML";
    while (!reader.xmlError.empty() && (reader.xmlError.back() == '\n' || reader.xmlError.back() == ' '))
        reader.xmlError.pop_back();
    reader.xmlError = ownXmlMessage(reader.xmlError);
    reader.xmlErrorLine = locator != nullptr ? xmlTextReaderLocatorLineNumber(locator) : 0;
}

// The event as one quake, from its preferred (or first) origin and magnitude.
class EventBuilder {
public:
    EventBuilder(const std::string& file, double kmPerDepthUnit) : file(file), kmPerDepthUnit(kmPerDepthUnit) {}

    void start(std::string publicId) {
        origins.clear();
        magnitudes.clear();
        preferredOrigin.clear();
        preferredMagnitude.clear();
        type.clear();
        creationTime.clear();
        id = std::move(publicId);
    }

    std::vector<OriginText> origins;
    std::vector<MagnitudeText> magnitudes;
    std::string preferredOrigin;
    std::string preferredMagnitude;
    std::string type;
    std::string creationTime;  // the event's creationInfo: when this revision was made
    std::string id;            // the event's publicID

    // False when the event has no origin.
    bool finish(ImportedQuake& quake) const {
        if (origins.empty()) return false;
        const OriginText* origin = &origins.front();
        for (const OriginText& candidate : origins) {
            if (!preferredOrigin.empty() && candidate.id == preferredOrigin) origin = &candidate;
        }
        quake = ImportedQuake{};
        if (!parseIsoTime(trimmed(origin->time), quake.hundredths))
            failAtLine(file, origin->line,
                       std::string("origin time: expected ") + isoExample + ", found " + quotedInput(origin->time));
        quake.latitude = number(origin->latitude, "origin latitude", origin->line);
        quake.longitude = number(origin->longitude, "origin longitude", origin->line);
        quake.depthKm = trimmed(origin->depth).empty() ? 0.0 : number(origin->depth, "origin depth", origin->line) * kmPerDepthUnit;
        if (!magnitudes.empty()) {
            const MagnitudeText* magnitude = &magnitudes.front();
            for (const MagnitudeText& candidate : magnitudes) {
                if (!preferredMagnitude.empty() && candidate.id == preferredMagnitude) magnitude = &candidate;
            }
            quake.hasMagnitude = !trimmed(magnitude->value).empty();
            if (quake.hasMagnitude) {
                quake.magnitude = number(magnitude->value, "magnitude", magnitude->line);
            }
        }
        checkQuakeValues(quake, [&](const std::string& what) { failAtLine(file, origin->line, what); });
        quake.eventType = normalType(type);
        quake.id = std::string(trimmed(id));
        // A revision time that does not read leaves the event without one rather than failing.
        quake.hasUpdated = !trimmed(creationTime).empty() && parseIsoTime(trimmed(creationTime), quake.updated);
        return true;
    }

private:
    double number(const std::string& text, const char* what, long line) const {
        double value = 0.0;
        if (!parseStrictDouble(text, value))
            failAtLine(file, line, std::string(what) + ": expected a number, found " + quotedInput(text));
        return value;
    }

    const std::string& file;
    double kmPerDepthUnit;  // 0.001 for QuakeML's metres; 1 where a file writes km
};

bool named(const xmlChar* name, const char* wanted) { return std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0; }

}  // namespace

bool looksLikeXml(const std::string& firstLine) { return !firstLine.empty() && firstLine[0] == '<'; }

void readQuakeMl(InputSource& input, const std::function<void(ImportedQuake&)>& take, size_t& withoutOrigin,
                 double kmPerDepthUnit) {
    const std::string& file = input.name();
    ReaderContext context{&input, nullptr, std::string(), 0};
    // No network, no entity expansion, no DTD: a catalogue needs none of them, and each could
    // be used to make the reader fetch or grow without bound.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    xmlTextReaderPtr reader = xmlReaderForIO(readCallback, closeCallback, &context, nullptr, nullptr, options);
    if (reader == nullptr) throw ToolError(exitFileError, file + ": cannot set up the XML reader");
    xmlTextReaderSetErrorHandler(reader, errorCallback, &context);
    struct Closer {
        xmlTextReaderPtr reader;
        ~Closer() { xmlFreeTextReader(reader); }
    } closer{reader};

    EventBuilder event(file, kmPerDepthUnit);
    bool rootSeen = false;
    int eventDepth = -1;       // depth of the current <event>, -1 outside one
    int memberDepth = -1;      // depth of the current origin or magnitude
    bool inOrigin = false;
    bool inMagnitude = false;
    Field field = Field::none;
    int fieldDepth = -1;       // depth of the element whose text or <value> is the field
    std::string* target = nullptr;

    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        const int depth = xmlTextReaderDepth(reader);
        if (type == XML_READER_TYPE_ELEMENT) {
            const xmlChar* name = xmlTextReaderConstLocalName(reader);
            if (!rootSeen) {
                rootSeen = true;
                // The element's own line: the parser's line lies past it by what it has read ahead.
                if (!named(name, "quakeml") && !named(name, "eventParameters"))
                    failAtLine(file, xmlGetLineNo(xmlTextReaderCurrentNode(reader)),
                               "expected a quakeml document, found the element " +
                                   quotedInput(reinterpret_cast<const char*>(xmlTextReaderConstName(reader))));
                continue;
            }
            const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
            if (eventDepth < 0) {
                if (named(name, "event") && !empty) {
                    eventDepth = depth;
                    xmlChar* publicId = xmlTextReaderGetAttribute(reader, BAD_CAST "publicID");
                    event.start(publicId != nullptr ? reinterpret_cast<const char*>(publicId) : "");
                    xmlFree(publicId);
                }
                continue;
            }
            target = nullptr;
            if (depth == eventDepth + 1) {
                const auto attribute = [&](std::string& id) {
                    xmlChar* publicId = xmlTextReaderGetAttribute(reader, BAD_CAST "publicID");
                    id = publicId != nullptr ? reinterpret_cast<const char*>(publicId) : "";
                    xmlFree(publicId);
                };
                if (named(name, "origin")) {
                    event.origins.emplace_back();
                    event.origins.back().line = xmlTextReaderGetParserLineNumber(reader);
                    attribute(event.origins.back().id);
                    inOrigin = !empty;
                    memberDepth = depth;
                } else if (named(name, "magnitude")) {
                    event.magnitudes.emplace_back();
                    event.magnitudes.back().line = xmlTextReaderGetParserLineNumber(reader);
                    attribute(event.magnitudes.back().id);
                    inMagnitude = !empty;
                    memberDepth = depth;
                } else if (named(name, "preferredOriginID")) {
                    field = Field::preferredOrigin;
                    fieldDepth = depth;
                    event.preferredOrigin.clear();
                } else if (named(name, "preferredMagnitudeID")) {
                    field = Field::preferredMagnitude;
                    fieldDepth = depth;
                    event.preferredMagnitude.clear();
                } else if (named(name, "type")) {
                    field = Field::type;
                    fieldDepth = depth;
                    event.type.clear();
                } else if (named(name, "creationInfo")) {
                    field = Field::creationInfo;
                    fieldDepth = depth;
                }
            } else if (depth == eventDepth + 2 && field == Field::creationInfo) {
                if (named(name, "creationTime")) {
                    target = &event.creationTime;
                    target->clear();
                }
            } else if (depth == memberDepth + 1 && (inOrigin || inMagnitude)) {
                field = Field::none;
                if (inOrigin) {
                    if (named(name, "time")) field = Field::time;
                    else if (named(name, "latitude")) field = Field::latitude;
                    else if (named(name, "longitude")) field = Field::longitude;
                    else if (named(name, "depth")) field = Field::depth;
                } else if (named(name, "mag")) {
                    field = Field::mag;
                }
                fieldDepth = field == Field::none ? -1 : depth;
            } else if (depth == fieldDepth + 1 && field != Field::none && named(name, "value")) {
                OriginText* origin = inOrigin ? &event.origins.back() : nullptr;
                switch (field) {
                    case Field::time: target = &origin->time; break;
                    case Field::latitude: target = &origin->latitude; break;
                    case Field::longitude: target = &origin->longitude; break;
                    case Field::depth: target = &origin->depth; break;
                    case Field::mag: target = &event.magnitudes.back().value; break;
                    default: break;
                }
                if (target != nullptr) target->clear();
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
                   type == XML_READER_TYPE_CDATA) {
            const char* text = reinterpret_cast<const char*>(xmlTextReaderConstValue(reader));
            if (text == nullptr) continue;
            if (target != nullptr) {
                target->append(text);
            } else if (depth == fieldDepth + 1 && field == Field::preferredOrigin) {
                event.preferredOrigin.append(text);
            } else if (depth == fieldDepth + 1 && field == Field::preferredMagnitude) {
                event.preferredMagnitude.append(text);
            } else if (depth == fieldDepth + 1 && field == Field::type) {
                event.type.append(text);
            }
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            target = nullptr;
            if (depth == fieldDepth) {
                field = Field::none;
                fieldDepth = -1;
            }
            if (depth == memberDepth) {
                inOrigin = inMagnitude = false;
                memberDepth = -1;
            }
            if (depth == eventDepth) {
                eventDepth = -1;
                event.preferredOrigin = std::string(trimmed(event.preferredOrigin));
                event.preferredMagnitude = std::string(trimmed(event.preferredMagnitude));
                for (OriginText& origin : event.origins) origin.id = std::string(trimmed(origin.id));
                for (MagnitudeText& magnitude : event.magnitudes) magnitude.id = std::string(trimmed(magnitude.id));
                ImportedQuake quake{};
                if (event.finish(quake)) take(quake);
                else ++withoutOrigin;
            }
        }
    }
    if (context.failure) std::rethrow_exception(context.failure);
    if (status < 0 || !context.xmlError.empty()) {
        const long parserLine = xmlTextReaderGetParserLineNumber(reader);
        const long line = parserLine > 0 ? parserLine : context.xmlErrorLine;
        failAtLine(file, line, "malformed XML: " + (context.xmlError.empty() ? std::string("unreadable") : context.xmlError));
    }
    if (!rootSeen) failAtLine(file, 1, "expected a quakeml document, found no element");
}
