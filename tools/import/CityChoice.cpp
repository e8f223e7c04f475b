// The largest cities first, then the rest spread by their labels.
#include "import/CityChoice.h"

#include <cmath>

namespace {

// A degree of latitude along the Earth's mean sphere (6371.0 km).
constexpr double kmPerDegree = 111.195;

// The box a city's marker and label cover, in degrees.
struct LabelBox {
    double west, south, east, north;
    bool overlaps(const LabelBox& other) const {
        return west < other.east && other.west < east && south < other.north && other.south < north;
    }
};

}  // namespace

std::vector<CityFate> chooseLargestThenSpread(const std::vector<ImportedCity>& cities, size_t largest,
                                              double spacingKm) {
    // A circle of the spacing keeps labels apart only by leaving most of a map empty: the
    // whole world at 5,000 km holds no New York beside Mexico City, but Adamstown. Labels are
    // wide and low, so they are what must not meet; and the largest cities come first however
    // close, as people name Yokohama beside Tokyo.
    const double height = spacingKm / 6.0 / kmPerDegree;
    const double charWidth = height / 3.0;
    const size_t firstByRank = (largest + 1) / 2;
    std::vector<CityFate> fates(cities.size(), CityFate::tooClose);
    std::vector<LabelBox> kept;
    std::vector<const ImportedCity*> keptCities;
    for (size_t i = 0; i < cities.size(); ++i) {
        const ImportedCity& city = cities[i];
        if (largest > 0 && kept.size() >= largest) {
            fates[i] = CityFate::beyondLargest;
            continue;
        }
        const LabelBox box{city.longitude - height / 3.0, city.latitude - height / 3.0,
                           city.longitude + height / 3.0 + charWidth * static_cast<double>(city.name.size()),
                           city.latitude + 2.0 * height / 3.0};
        bool clear = true;
        if (kept.size() < firstByRank) {
            for (const ImportedCity* other : keptCities) {
                if (std::hypot(city.latitude - other->latitude, city.longitude - other->longitude) < height / 2.0)
                    clear = false;
            }
        } else {
            for (const LabelBox& other : kept) clear = clear && !box.overlaps(other);
        }
        if (!clear) continue;
        fates[i] = CityFate::kept;
        kept.push_back(box);
        keptCities.push_back(&city);
    }
    return fates;
}
