// The steps between reading and writing: leaving out, clipping, thinning, sorting.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "import/GeoRecords.h"
#include "common/GreatCircle.h"
#include "common/Region.h"

struct QuakeSelection {
    std::optional<Region> region;
    std::optional<int64_t> from;  // keep quakes at or after (hundredths since 1970)
    std::optional<int64_t> until;  // keep quakes before
    // The event types kept, in lower case; empty keeps earthquakes only. An event whose
    // source gives no type counts as an earthquake.
    std::vector<std::string> types;
    bool allTypes = false;  // keep every type
    std::optional<Circle> circle;  // keep only what lies within it too (region then holds its box)
    // What a service was asked to leave out, checked again: magnitudes and depths (km), ends included.
    std::optional<double> minMagnitude = std::nullopt, maxMagnitude = std::nullopt;
    std::optional<double> minDepthKm = std::nullopt, maxDepthKm = std::nullopt;
};

struct QuakeCounts {
    size_t read = 0;
    size_t repeated = 0;  // an older revision of an event read again under the same id
    size_t sharedIds = 0;  // kept as events of their own though an earlier event has their id
    size_t withoutMagnitude = 0;  // no magnitude, or one that is not above 0 as written
    size_t outsideRegion = 0;
    size_t outsideTime = 0;
    size_t outsideLimits = 0;  // outside the magnitudes or depths asked of a service
    std::map<std::string, size_t> otherTypes;  // left out by type, per type
    size_t kept = 0;
};

// Adds more to total, field by field.
void addQuakeCounts(QuakeCounts& total, const QuakeCounts& more);

// Two readings that agree on the event: times within this many seconds, epicentres within
// this many kilometres. Revisions of one event move it by seconds and a few kilometres.
constexpr double sameEventSeconds = 60.0;
constexpr double sameEventKm = 100.0;

// Keeps one event per id: of events with the same non-empty id, the one most recently
// updated (of equally recent ones the one replacesRevision prefers, whatever their order);
// events without an id are all kept.
// Where either has idMayRepeat, the two are one event only when they agree on it (within
// sameEventSeconds and sameEventKm); otherwise both are kept, so that a table whose ids are
// not events loses none of them. The order of the events kept is that of their first
// appearance. Adds to counts.repeated (merged) and counts.sharedIds (kept apart).
std::vector<ImportedQuake> dropRepeatedEvents(std::vector<ImportedQuake> quakes, QuakeCounts& counts);

// True when the selection keeps an event of that type.
bool quakeTypeKept(const std::string& eventType, const QuakeSelection& selection);

// Sorts by time ascending; events of the same hundredth of a second by the line written for
// each (latitude, longitude, magnitude, depth as written), then by id, so that the same
// events give the same order whatever order they are given in.
void sortByTime(std::vector<ImportedQuake>& quakes);

// Drops repeated events, then leaves out quakes of types not kept, without a magnitude
// above 0, outside the box or the time range; moves longitudes into the box's range; sorts
// as sortByTime does.
std::vector<ImportedQuake> selectQuakes(std::vector<ImportedQuake> quakes, const QuakeSelection& selection,
                                        QuakeCounts& counts);

// How far outside its time span an answer may hold an event and have it taken, and how much
// of a span's end waits for the next span, in hundredths: a minute. Services and the
// importer round times at a border differently, and a revision between two queries moves
// an event by seconds.
constexpr int64_t spanBorderHundredths = 6000;

// selectQuakes over consecutive time spans taken one at a time (a fetch's segments, each
// read from the answers it was given), keeping what selectQuakes keeps of all their events
// at once when each event is answered by the span that holds it. quakes holds first the
// waited events the span before left in waiting, then the span's own as read. Of its own,
// those more than spanBorderHundredths outside start..end (ends included) are left out as
// outside the time: the span that holds them answers them. Repeats are dropped, and then
// what lies in the span's last spanBorderHundredths goes to waiting, unselected, unless the
// span is the last: an event two spans answer is one event, and equal times at a border
// are ordered together. Returns the rest selected and sorted; counts are this call's.
std::vector<ImportedQuake> selectSpanQuakes(std::vector<ImportedQuake> quakes, size_t waited, int64_t start,
                                            int64_t end, bool last, const QuakeSelection& selection,
                                            QuakeCounts& counts, std::vector<ImportedQuake>& waiting);

struct RingCounts {
    size_t read = 0;       // rings read
    size_t linesRead = 0;  // open lines read (borders)
    size_t kept = 0;       // closed rings kept
    size_t linesKept = 0;  // open lines kept (a ring cut by the box may give several)
    size_t points = 0;     // points written, those of the retraced lines counted as written
};

// Thins each ring and line (spacing in degrees, 0 for none), then clips it to the box when
// one is given: what of a ring is cut by the box, or runs along a closing edge, becomes
// open lines of its coast.
GeoOutlines selectRings(const GeoOutlines& outlines, const std::optional<Region>& region, double spacing,
                        RingCounts& counts);

// selectRings for one ring and for one line, so that they can be read, selected and written
// one at a time: each adds to counts and appends what it keeps to kept.
void selectRing(GeoRing ring, const std::optional<Region>& region, double spacing, RingCounts& counts, GeoOutlines& kept);
void selectLine(GeoLine line, const std::optional<Region>& region, double spacing, RingCounts& counts, GeoOutlines& kept);

struct CityCounts {
    size_t read = 0;
    size_t withoutName = 0;
    size_t outsideRegion = 0;
    size_t tooClose = 0;  // within the spacing of a more populous city kept before
    size_t beyondLargest = 0;
    size_t kept = 0;
};

// How cities are spaced: a circle of the spacing round each one kept, or the largest first
// and the rest by their labels, the spacing setting the labels' size (chooseLargestThenSpread).
enum class CitySpread { circles, labels };

// Cleans names for the viewer, leaves out cities without a name and outside the box, and
// moves longitudes into the box's range. With largest > 0 or spacing > 0 the cities are
// taken most populous first (equal populations in file order) and at most largest are kept
// (0: no limit); with circles a city closer than spacing kilometres (great-circle distance)
// to one already kept is left out, so labels do not pile up in one metropolis; with labels
// chooseLargestThenSpread decides. Otherwise file order is kept.
std::vector<ImportedCity> selectCities(std::vector<ImportedCity> cities, const std::optional<Region>& region,
                                       size_t largest, double spacing, CityCounts& counts,
                                       CitySpread spread = CitySpread::circles);
