// Selection and ordering of what the readers produced.
#include "import/ImportSteps.h"

#include <algorithm>
#include <cmath>

#include "import/RingGeometry.h"
#include "import/ViewerFiles.h"

bool admitQuake(ImportedQuake& quake, const QuakeSelection& selection, QuakeCounts& counts) {
    ++counts.read;
    if (!quake.hasMagnitude || !(writtenMagnitude(quake.magnitude) > 0.0)) {
        ++counts.withoutMagnitude;
        return false;
    }
    if (selection.region) {
        if (!regionContains(*selection.region, quake.latitude, quake.longitude)) {
            ++counts.outsideRegion;
            return false;
        }
        quake.longitude = longitudeInRegionRange(*selection.region, quake.longitude);
    }
    if ((selection.from && quake.hundredths < *selection.from) ||
        (selection.until && quake.hundredths >= *selection.until)) {
        ++counts.outsideTime;
        return false;
    }
    return true;
}

void orderQuakes(std::vector<ImportedQuake>& kept, QuakeCounts& counts) {
    // The viewer's time window walks the catalogue in file order, so it must be ascending.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ImportedQuake& a, const ImportedQuake& b) { return a.hundredths < b.hundredths; });
    counts.kept = kept.size();
}

std::vector<ImportedQuake> selectQuakes(std::vector<ImportedQuake> quakes, const QuakeSelection& selection,
                                        QuakeCounts& counts) {
    counts = QuakeCounts{};
    std::vector<ImportedQuake> kept;
    kept.reserve(quakes.size());
    for (ImportedQuake& quake : quakes) {
        if (admitQuake(quake, selection, counts)) kept.push_back(quake);
    }
    orderQuakes(kept, counts);
    return kept;
}

std::vector<GeoRing> selectRings(const std::vector<GeoRing>& rings, const std::optional<Region>& region,
                                 double spacing, RingCounts& counts) {
    counts = RingCounts{};
    counts.read = rings.size();
    std::vector<GeoRing> kept;
    for (const GeoRing& ring : rings) {
        GeoRing thinned = thinRing(ring, spacing);
        if (thinned.empty()) continue;
        if (!region) {
            kept.push_back(std::move(thinned));
            continue;
        }
        for (GeoRing& part : clipRingToRegion(thinned, *region)) kept.push_back(std::move(part));
    }
    counts.kept = kept.size();
    for (const GeoRing& ring : kept) counts.points += ring.size();
    return kept;
}

std::vector<ImportedCity> selectCities(std::vector<ImportedCity> cities, const std::optional<Region>& region,
                                       size_t largest, double spacing, CityCounts& counts) {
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
        for (ImportedCity& city : kept) {
            const bool close = std::any_of(spaced.begin(), spaced.end(), [&](const ImportedCity& other) {
                return std::hypot(city.latitude - other.latitude, city.longitude - other.longitude) < spacing;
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
