// The latest revision of an event, and a fixed choice between revisions of one time.
#include "import/RevisionChoice.h"

#include <string>
#include <tuple>

#include "import/output/ViewerFiles.h"

namespace {

std::string writtenLine(const ImportedQuake& quake) {
    char line[quakeLineCapacity];
    return std::string(line, static_cast<size_t>(formatImportedQuake(quake, line)));
}

// What else of a revision decides what is written: values that round to one line may still
// lie either side of a box's edge, and the type decides whether it is kept at all.
auto readValues(const ImportedQuake& quake) {
    return std::tie(quake.hundredths, quake.latitude, quake.longitude, quake.depthKm, quake.hasMagnitude,
                    quake.magnitude, quake.eventType, quake.idMayRepeat);
}

}  // namespace

bool replacesRevision(const ImportedQuake& read, const ImportedQuake& kept) {
    if (read.hasUpdated != kept.hasUpdated) return read.hasUpdated;
    if (read.hasUpdated && read.updated != kept.updated) return read.updated > kept.updated;
    // A service that revises an event twice within its clock's step, or a file read twice
    // with its own revisions, leaves two equally recent ones: taking the first read made the
    // result depend on the order of the inputs, and of a fetch's pages. Ties are rare, so
    // their lines are formatted only here.
    const std::string readLine = writtenLine(read);
    const std::string keptLine = writtenLine(kept);
    if (readLine != keptLine) return readLine > keptLine;
    return readValues(read) > readValues(kept);
}
