// Selection and ordering of what the readers produced.
#include "import/ImportSteps.h"

#include <algorithm>
#include <string_view>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>

#include "import/CityChoice.h"
#include "import/RevisionChoice.h"
#include "import/geometry/RingGeometry.h"
#include "import/output/ViewerFiles.h"

const char* const earthquakeType = "earthquake";

namespace {

// Positions in the quakes vector, found by their ids: open addressing with linear probing
// over a power-of-two table. A slot holds the position plus one (0 is empty) in its low half
// and the high half of the id's hash in its high half, so a probe that meets another id
// rarely needs to read that quake. Each id is held once, in its quake.
class PositionsById {
public:
    PositionsById(const std::vector<ImportedQuake>& quakes, size_t capacity) : quakes(quakes) {
        // Positions take 32 bits: four thousand million events would not fit in memory anyway.
        if (capacity >= 0xffffffffu) throw std::bad_alloc();
        size_t size = 16;
        while (size < capacity * 2) size *= 2;
        slots.assign(size, 0);
    }

    static size_t hashOf(std::string_view id) { return std::hash<std::string_view>()(id); }

    // Asks for the slot a lookup of that hash starts at, ahead of the lookup.
    void prefetch(size_t hash) const { __builtin_prefetch(&slots[hash & (slots.size() - 1)]); }

    // The position holding an event with this id (of that hash), or none (and then the slot
    // where to add it).
    bool find(std::string_view id, size_t hash, size_t& slot, size_t& position) const {
        const uint64_t tag = static_cast<uint64_t>(hash >> 32) << 32;
        slot = hash & (slots.size() - 1);
        while (slots[slot] != 0) {
            if ((slots[slot] & ~uint64_t{0xffffffff}) == tag) {
                position = static_cast<size_t>(slots[slot] & 0xffffffff) - 1;
                if (quakes[position].id == id) return true;
            }
            slot = (slot + 1) & (slots.size() - 1);
        }
        return false;
    }

    void add(size_t slot, size_t hash, size_t position) {
        slots[slot] = (static_cast<uint64_t>(hash >> 32) << 32) | (static_cast<uint64_t>(position) + 1);
    }

private:
    const std::vector<ImportedQuake>& quakes;
    std::vector<uint64_t> slots;
};

}  // namespace

namespace {

// True when the two are readings of one event: both under a service's event id, or close
// enough in time and place to be revisions of one.
bool sameEvent(const ImportedQuake& a, const ImportedQuake& b) {
    if (!a.idMayRepeat && !b.idMayRepeat) return true;
    const double seconds = std::fabs(static_cast<double>(a.hundredths - b.hundredths)) / 100.0;
    return seconds <= sameEventSeconds && greatCircleKm(a.latitude, a.longitude, b.latitude, b.longitude) <= sameEventKm;
}

}  // namespace

void addQuakeCounts(QuakeCounts& total, const QuakeCounts& more) {
    total.read += more.read;
    total.repeated += more.repeated;
    total.sharedIds += more.sharedIds;
    total.withoutMagnitude += more.withoutMagnitude;
    total.outsideRegion += more.outsideRegion;
    total.outsideTime += more.outsideTime;
    total.outsideLimits += more.outsideLimits;
    for (const auto& [type, count] : more.otherTypes) total.otherTypes[type] += count;
    total.kept += more.kept;
}

std::vector<ImportedQuake> dropRepeatedEvents(std::vector<ImportedQuake> quakes, QuakeCounts& counts) {
    // The events kept move forward in place (an earlier one always lies before the one
    // read now), so a large catalogue is not held twice.
    size_t kept = 0;
    PositionsById byId(quakes, quakes.size());
    // The table holds the first event of each id; the later events kept apart under the
    // same id follow it in this chain, which only tables with repeating ids ever fill.
    std::unordered_map<size_t, size_t> nextWithId;
    // The hashes of the next few ids are taken ahead and their slots fetched meanwhile, as
    // each lookup in a large table would otherwise wait for memory. Those quakes lie beyond
    // the one read now and have not moved yet.
    constexpr size_t ahead = 16;
    size_t hashes[ahead] = {};
    const auto lookAhead = [&](size_t i) {
        if (i >= quakes.size() || quakes[i].id.empty()) return;
        hashes[i % ahead] = PositionsById::hashOf(quakes[i].id);
        byId.prefetch(hashes[i % ahead]);
    };
    for (size_t i = 0; i < ahead; ++i) lookAhead(i);
    for (size_t i = 0; i < quakes.size(); ++i) {
        ImportedQuake& quake = quakes[i];
        const size_t hash = hashes[i % ahead];
        lookAhead(i + ahead);
        size_t slot = 0;
        size_t lastWithId = 0;
        bool idTaken = false;
        if (!quake.id.empty()) {
            size_t found = 0;
            idTaken = byId.find(quake.id, hash, slot, found);
            bool merged = false;
            while (idTaken && !merged) {
                ImportedQuake& earlier = quakes[found];
                if (sameEvent(earlier, quake)) {
                    ++counts.repeated;
                    if (replacesRevision(quake, earlier)) earlier = std::move(quake);
                    merged = true;
                } else {
                    lastWithId = found;
                    const auto next = nextWithId.find(found);
                    if (next == nextWithId.end()) break;
                    found = next->second;
                }
            }
            if (merged) continue;
        }
        // Moving a string onto itself would empty it.
        if (kept != i) quakes[kept] = std::move(quake);
        if (idTaken) {
            ++counts.sharedIds;
            nextWithId.emplace(lastWithId, kept);
        } else if (!quakes[kept].id.empty()) {
            byId.add(slot, hash, kept);
        }
        ++kept;
    }
    quakes.resize(kept);
    return quakes;
}

bool quakeTypeKept(const std::string& eventType, const QuakeSelection& selection) {
    if (selection.allTypes) return true;
    // A view, as a conditional between a string and a temporary one would copy the type of
    // every quake.
    const std::string_view type = eventType.empty() ? std::string_view(earthquakeType) : std::string_view(eventType);
    if (selection.types.empty()) return type == earthquakeType;
    return std::find(selection.types.begin(), selection.types.end(), type) != selection.types.end();
}

namespace {

// The (time, position) pairs of the quakes in ascending order. Catalogues put
// together from pages, or newest first with a few late revisions, are a few long
// runs already in order or in reverse: each run goes in as it stands (a strictly
// falling one reversed, which keeps file order, since it holds no equal times),
// and the runs are merged two by two, so a few runs cost little more than reading.
std::vector<std::pair<int64_t, size_t>> timeOrder(const std::vector<ImportedQuake>& quakes) {
    std::vector<std::pair<int64_t, size_t>> order(quakes.size());
    std::vector<size_t> runStarts;
    for (size_t start = 0; start < quakes.size();) {
        size_t end = start + 1;
        const bool falling = end < quakes.size() && quakes[end].hundredths < quakes[start].hundredths;
        if (falling) {
            while (end < quakes.size() && quakes[end].hundredths < quakes[end - 1].hundredths) ++end;
        } else {
            while (end < quakes.size() && quakes[end].hundredths >= quakes[end - 1].hundredths) ++end;
        }
        for (size_t i = start; i < end; ++i) {
            const size_t from = falling ? end - 1 - (i - start) : i;
            order[i] = {quakes[from].hundredths, from};
        }
        runStarts.push_back(start);
        start = end;
    }
    // Neighbouring runs merged until one is left; pairs compare by time, then by
    // position, so equal times stay in file order.
    runStarts.push_back(order.size());
    while (runStarts.size() > 2) {
        std::vector<size_t> merged;
        for (size_t r = 0; r + 1 < runStarts.size(); r += 2) {
            merged.push_back(runStarts[r]);
            if (r + 2 < runStarts.size()) {
                std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(runStarts[r]),
                                   order.begin() + static_cast<std::ptrdiff_t>(runStarts[r + 1]),
                                   order.begin() + static_cast<std::ptrdiff_t>(runStarts[r + 2]));
            }
        }
        merged.push_back(order.size());
        runStarts = std::move(merged);
    }
    return order;
}

// Catalogues come oldest first, newest first (ComCat), or as pages of either put together
// in any order: runs each in time order or in reverse, each lying at or after the one
// before it. Those are sorted in place, with no order array and no moves beyond their own:
// each falling run is reversed, and then each stretch of equal times in it reversed back
// into file order. False, with nothing moved, for any other order.
bool sortedByReversingRuns(std::vector<ImportedQuake>& quakes) {
    std::vector<std::pair<size_t, size_t>> fallingRuns;
    int64_t latestBefore = INT64_MIN;
    for (size_t start = 0; start < quakes.size();) {
        // Equal times at a run's start fit either way; the first different one decides.
        size_t end = start + 1;
        while (end < quakes.size() && quakes[end].hundredths == quakes[start].hundredths) ++end;
        const bool falling = end < quakes.size() && quakes[end].hundredths < quakes[start].hundredths;
        while (end < quakes.size() && (falling ? quakes[end].hundredths <= quakes[end - 1].hundredths
                                               : quakes[end].hundredths >= quakes[end - 1].hundredths))
            ++end;
        const int64_t earliest = quakes[falling ? end - 1 : start].hundredths;
        if (earliest < latestBefore) return false;
        latestBefore = quakes[falling ? start : end - 1].hundredths;
        if (falling) fallingRuns.emplace_back(start, end);
        start = end;
    }
    for (const auto& [start, end] : fallingRuns) {
        const auto runStart = quakes.begin() + static_cast<std::ptrdiff_t>(start);
        const auto runEnd = quakes.begin() + static_cast<std::ptrdiff_t>(end);
        std::reverse(runStart, runEnd);
        for (auto equal = runStart; equal != runEnd;) {
            const auto equalEnd =
                std::find_if(equal, runEnd, [&](const ImportedQuake& q) { return q.hundredths != equal->hundredths; });
            std::reverse(equal, equalEnd);
            equal = equalEnd;
        }
    }
    return true;
}

void sortByMovingCycles(std::vector<ImportedQuake>& quakes) {
    // The times are ordered with their positions (ties in file order), and the quakes
    // moved along the cycles of that order: each moves once, and no second array of them
    // is needed.
    std::vector<std::pair<int64_t, size_t>> order = timeOrder(quakes);
    constexpr size_t placed = static_cast<size_t>(-1);
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start].second == start || order[start].second == placed) continue;
        ImportedQuake held = std::move(quakes[start]);
        size_t at = start;
        while (order[at].second != start) {
            const size_t from = order[at].second;
            quakes[at] = std::move(quakes[from]);
            order[at].second = placed;
            at = from;
        }
        quakes[at] = std::move(held);
        order[at].second = placed;
    }
}

// Events of one centisecond ordered by the line written for each (place, magnitude, depth),
// then by id, so that the same events give the same file whatever order they were read in:
// a fetch, whose segments and pages come in any order, writes what quakes writes from the
// same answers. Ties are few, so their lines are formatted only here.
void orderTies(std::vector<ImportedQuake>& quakes) {
    std::vector<std::pair<std::string, size_t>> lines;
    std::vector<ImportedQuake> stretch;
    for (size_t start = 0; start < quakes.size();) {
        size_t end = start + 1;
        while (end < quakes.size() && quakes[end].hundredths == quakes[start].hundredths) ++end;
        if (end - start > 1) {
            lines.clear();
            for (size_t i = start; i < end; ++i) {
                char line[quakeLineCapacity];
                lines.emplace_back(std::string(line, static_cast<size_t>(formatImportedQuake(quakes[i], line))), i);
            }
            std::sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
                if (a.first != b.first) return a.first < b.first;
                return quakes[a.second].id < quakes[b.second].id;
            });
            stretch.clear();
            for (const auto& entry : lines) stretch.push_back(std::move(quakes[entry.second]));
            std::move(stretch.begin(), stretch.end(), quakes.begin() + static_cast<std::ptrdiff_t>(start));
        }
        start = end;
    }
}

}  // namespace

void sortByTime(std::vector<ImportedQuake>& quakes) {
    if (!sortedByReversingRuns(quakes)) sortByMovingCycles(quakes);
    orderTies(quakes);
}

namespace {

// Leaves out quakes of types not kept, without a magnitude above 0, outside the box, the
// circle or the time range; moves longitudes into the box's range; sorts. Adds to counts.
void keepSelected(std::vector<ImportedQuake>& quakes, const QuakeSelection& selection, QuakeCounts& counts) {
    // The quakes kept move forward in place, so selecting needs no second array.
    size_t kept = 0;
    for (ImportedQuake& quake : quakes) {
        if (!quakeTypeKept(quake.eventType, selection)) {
            ++counts.otherTypes[quake.eventType.empty() ? std::string(earthquakeType) : quake.eventType];
            continue;
        }
        if (!quake.hasMagnitude || !(writtenMagnitude(quake.magnitude) > 0.0)) {
            ++counts.withoutMagnitude;
            continue;
        }
        if (selection.circle && !circleContains(*selection.circle, quake.latitude, quake.longitude)) {
            ++counts.outsideRegion;
            continue;
        }
        if (selection.region) {
            if (!regionContains(*selection.region, quake.latitude, quake.longitude)) {
                ++counts.outsideRegion;
                continue;
            }
            quake.longitude = longitudeInRegionRange(*selection.region, quake.longitude);
        }
        if ((selection.from && quake.hundredths < *selection.from) ||
            (selection.until && quake.hundredths >= *selection.until)) {
            ++counts.outsideTime;
            continue;
        }
        if ((selection.minMagnitude && quake.magnitude < *selection.minMagnitude) ||
            (selection.maxMagnitude && quake.magnitude > *selection.maxMagnitude) ||
            (selection.minDepthKm && quake.depthKm < *selection.minDepthKm) ||
            (selection.maxDepthKm && quake.depthKm > *selection.maxDepthKm)) {
            ++counts.outsideLimits;
            continue;
        }
        if (&quakes[kept] != &quake) quakes[kept] = std::move(quake);
        ++kept;
    }
    quakes.resize(kept);
    sortByTime(quakes);
    counts.kept += quakes.size();
}

}  // namespace

std::vector<ImportedQuake> selectQuakes(std::vector<ImportedQuake> quakes, const QuakeSelection& selection,
                                        QuakeCounts& counts) {
    counts = QuakeCounts{};
    counts.read = quakes.size();
    quakes = dropRepeatedEvents(std::move(quakes), counts);
    keepSelected(quakes, selection, counts);
    return quakes;
}

std::vector<ImportedQuake> selectSpanQuakes(std::vector<ImportedQuake> quakes, size_t waited, int64_t start,
                                            int64_t end, bool last, const QuakeSelection& selection,
                                            QuakeCounts& counts, std::vector<ImportedQuake>& waiting) {
    counts = QuakeCounts{};
    counts.read = quakes.size() - waited;
    // Moved forward in place, as everywhere here; a quake is never moved onto itself, which
    // would empty its strings.
    size_t kept = waited;
    for (size_t i = waited; i < quakes.size(); ++i) {
        if (quakes[i].hundredths < start - spanBorderHundredths || quakes[i].hundredths > end + spanBorderHundredths) {
            ++counts.outsideTime;
            continue;
        }
        if (kept != i) quakes[kept] = std::move(quakes[i]);
        ++kept;
    }
    quakes.resize(kept);
    quakes = dropRepeatedEvents(std::move(quakes), counts);
    waiting.clear();
    if (!last) {
        kept = 0;
        for (size_t i = 0; i < quakes.size(); ++i) {
            if (quakes[i].hundredths >= end - spanBorderHundredths) {
                waiting.push_back(std::move(quakes[i]));
                continue;
            }
            if (kept != i) quakes[kept] = std::move(quakes[i]);
            ++kept;
        }
        quakes.resize(kept);
    }
    keepSelected(quakes, selection, counts);
    return quakes;
}

GeoOutlines selectRings(const GeoOutlines& outlines, const std::optional<Region>& region, double spacing,
                        RingCounts& counts) {
    counts = RingCounts{};
    GeoOutlines kept;
    for (const GeoRing& ring : outlines.rings) selectRing(ring, region, spacing, counts, kept);
    for (const GeoLine& line : outlines.lines) selectLine(line, region, spacing, counts, kept);
    return kept;
}

namespace {

// Counts what was appended to kept since it held that many rings and lines.
void countKept(const GeoOutlines& kept, size_t ringsBefore, size_t linesBefore, RingCounts& counts) {
    for (size_t i = ringsBefore; i < kept.rings.size(); ++i) counts.points += kept.rings[i].size();
    for (size_t i = linesBefore; i < kept.lines.size(); ++i) counts.points += retracedLoop(kept.lines[i]).size();
    counts.kept += kept.rings.size() - ringsBefore;
    counts.linesKept += kept.lines.size() - linesBefore;
}

}  // namespace

void selectRing(GeoRing ring, const std::optional<Region>& region, double spacing, RingCounts& counts, GeoOutlines& kept) {
    ++counts.read;
    const size_t ringsBefore = kept.rings.size();
    const size_t linesBefore = kept.lines.size();
    const GeoRing thinned = spacing > 0.0 ? thinRing(ring, spacing) : ring.size() >= 3 ? std::move(ring) : GeoRing();
    if (thinned.empty()) return;
    if (region) clipRingToRegion(thinned, *region, kept);
    else splitAtClosingEdges(thinned, kept);
    countKept(kept, ringsBefore, linesBefore, counts);
}

void selectLine(GeoLine line, const std::optional<Region>& region, double spacing, RingCounts& counts, GeoOutlines& kept) {
    ++counts.linesRead;
    const size_t linesBefore = kept.lines.size();
    GeoLine thinned = thinLine(line, spacing);
    if (thinned.empty()) return;
    if (region) clipLineToRegion(thinned, *region, kept.lines);
    else kept.lines.push_back(std::move(thinned));
    countKept(kept, kept.rings.size(), linesBefore, counts);
}

std::vector<ImportedCity> selectCities(std::vector<ImportedCity> cities, const std::optional<Region>& region,
                                       size_t largest, double spacing, CityCounts& counts, CitySpread spread) {
    counts = CityCounts{};
    counts.read = cities.size();
    std::vector<ImportedCity> kept;
    for (ImportedCity& city : cities) {
        city.name = viewerCityName(city.name);
        if (city.name.find_first_not_of(' ') == std::string::npos) {
            ++counts.withoutName;
            continue;
        }
        if (region) {
            if (!regionContains(*region, city.latitude, city.longitude)) {
                ++counts.outsideRegion;
                continue;
            }
            city.longitude = longitudeInRegionRange(*region, city.longitude);
        }
        kept.push_back(std::move(city));
    }
    if (largest > 0 || spacing > 0.0) {
        std::stable_sort(kept.begin(), kept.end(),
                         [](const ImportedCity& a, const ImportedCity& b) { return a.population > b.population; });
        std::vector<ImportedCity> spaced;
        if (spread == CitySpread::labels) {
            const std::vector<CityFate> fates = chooseLargestThenSpread(kept, largest, spacing);
            for (size_t i = 0; i < kept.size(); ++i) {
                if (fates[i] == CityFate::kept) spaced.push_back(std::move(kept[i]));
                counts.tooClose += fates[i] == CityFate::tooClose ? 1 : 0;
                counts.beyondLargest += fates[i] == CityFate::beyondLargest ? 1 : 0;
            }
            kept.clear();
        }
        for (ImportedCity& city : kept) {
            const bool close = std::any_of(spaced.begin(), spaced.end(), [&](const ImportedCity& other) {
                return greatCircleKm(city.latitude, city.longitude, other.latitude, other.longitude) < spacing;
            });
            if (close) {
                ++counts.tooClose;
            } else if (largest > 0 && spaced.size() >= largest) {
                ++counts.beyondLargest;
            } else {
                spaced.push_back(std::move(city));
            }
        }
        kept = std::move(spaced);
    }
    counts.kept = kept.size();
    return kept;
}
