// Generation of the synthetic catalogue. The random stream is our own (xoshiro256**
// seeded through splitmix64) and every distribution is drawn by explicit inverse
// transforms, so a seed gives the same catalogue with any standard library.
#include "synth/SyntheticCatalogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GregorianTime.h"
#include "common/QuakeLine.h"

namespace {

constexpr double kmPerDegree = 111.2;
constexpr double pi = 3.14159265358979323846;

// Depth of the brittle crust: shallow quakes lie above it, deeper ones in a slab below.
constexpr double crustBottomKm = 35.0;

// Aftershock productivity: a quake of magnitude M has on average
// productivity * 10^(productivityExponent * (M - minMagnitude)) direct aftershocks.
constexpr double productivity = 0.08;
constexpr double productivityExponent = 0.8;

// Modified Omori law of the aftershock rate, (t + omoriC)^-omoriP, cut after omoriCutDays.
constexpr double omoriC = 0.02;  // days
constexpr double omoriP = 1.1;
constexpr double omoriCutDays = 1000.0;

constexpr int faultCount = 12;
constexpr double shareOnFaults = 0.75;  // of the background quakes; the rest are scattered

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) {
        for (uint64_t& word : state) {
            seed += 0x9e3779b97f4a7c15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    uint64_t next() {
        const uint64_t result = rotate(state[1] * 5, 7) * 9;
        const uint64_t t = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = rotate(state[3], 45);
        return result;
    }

    // Uniform in the open interval (0, 1), so that logarithms of it are finite.
    double uniform() { return (static_cast<double>(next() >> 11) + 0.5) * (1.0 / 9007199254740992.0); }

    // Standard normal by the Box-Muller transform.
    double normal() { return std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * pi * uniform()); }

private:
    static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t state[4];
};

struct Fault {
    double latitude;  // centre
    double longitude;
    double azimuth;   // radians from north
    double lengthKm;
    double weight;    // share of the background quakes, before normalising
};

// Gutenberg-Richter magnitudes between low and high by the inverse of the truncated distribution.
double gutenbergRichter(RandomStream& random, double bValue, double low, double high) {
    const double tail = std::pow(10.0, -bValue * (high - low));
    return low - std::log10(1.0 - random.uniform() * (1.0 - tail)) / bValue;
}

// Delay of an aftershock after its mainshock, in days, from the truncated Omori law.
double omoriDelayDays(RandomStream& random) {
    const double q = 1.0 - omoriP;
    const double first = std::pow(omoriC, q);
    const double last = std::pow(omoriCutDays + omoriC, q);
    return std::pow(first - random.uniform() * (first - last), 1.0 / q) - omoriC;
}

// Crustal depths peak a few kilometres down, as in California; deeper quakes come from a slab.
double drawDepth(RandomStream& random, double maxDepthKm) {
    if (maxDepthKm <= 0.0) return 0.0;
    const double crust = std::min(crustBottomKm, maxDepthKm);
    const double pick = random.uniform();
    if (maxDepthKm > 40.0 && pick >= 0.88) {
        const double slabTop = crustBottomKm;
        const double intermediateBottom = std::min(300.0, maxDepthKm);
        if (pick < 0.96 || maxDepthKm <= 300.0) return slabTop + random.uniform() * (intermediateBottom - slabTop);
        return 300.0 + random.uniform() * (maxDepthKm - 300.0);
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const double depth = -4.0 * std::log(random.uniform() * random.uniform());
        if (depth <= crust) return depth;
    }
    return random.uniform() * crust;
}

double roundTo(double value, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    return std::round(value * scale) / scale;
}

class Generator {
public:
    explicit Generator(const SynthSettings& settings) : settings(settings), random(settings.seed) {
        spanStart = daysFromGregorian(settings.startYear, 1, 1) * hundredthsPerDay;
        spanEnd = daysFromGregorian(settings.startYear + settings.years, 1, 1) * hundredthsPerDay;
        makeFaults();
    }

    std::vector<SynthQuake> run() {
        std::vector<SynthQuake> quakes;
        quakes.reserve(static_cast<size_t>(settings.quakeCount));
        while (static_cast<int64_t>(quakes.size()) < settings.quakeCount) addCluster(quakes);
        std::stable_sort(quakes.begin(), quakes.end(),
                         [](const SynthQuake& a, const SynthQuake& b) { return a.hundredths < b.hundredths; });
        return quakes;
    }

private:
    void makeFaults() {
        const Region& box = settings.region;
        double total = 0.0;
        for (Fault& fault : faults) {
            fault.latitude = box.south + (0.1 + 0.8 * random.uniform()) * (box.north - box.south);
            fault.longitude = box.west + (0.1 + 0.8 * random.uniform()) * (box.east - box.west);
            fault.azimuth = random.uniform() * pi;
            fault.lengthKm = 40.0 + 260.0 * random.uniform();
            fault.weight = 0.05 + random.uniform() * random.uniform();
            total += fault.weight;
        }
        for (Fault& fault : faults) fault.weight /= total;
    }

    bool inRegion(double latitude, double longitude) const {
        const Region& box = settings.region;
        return latitude >= box.south && latitude <= box.north && longitude >= box.west && longitude <= box.east;
    }

    // Moves km along the azimuth and across it, in degrees of latitude and longitude.
    static void offset(double& latitude, double& longitude, double azimuth, double alongKm, double acrossKm) {
        const double northKm = alongKm * std::cos(azimuth) - acrossKm * std::sin(azimuth);
        const double eastKm = alongKm * std::sin(azimuth) + acrossKm * std::cos(azimuth);
        const double coslat = std::max(0.05, std::cos(latitude * pi / 180.0));
        latitude += northKm / kmPerDegree;
        longitude += eastKm / (kmPerDegree * coslat);
    }

    // A place drawn by place(), tried a few times until it lies in the box, then pulled into it.
    template <typename Draw>
    void placeInRegion(double& latitude, double& longitude, Draw place) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            place(latitude, longitude);
            if (inRegion(latitude, longitude)) return;
        }
        const Region& box = settings.region;
        latitude = std::clamp(latitude, box.south, box.north);
        longitude = std::clamp(longitude, box.west, box.east);
    }

    SynthQuake makeQuake(int64_t hundredths, double latitude, double longitude, double depthKm, double magnitude) {
        SynthQuake quake;
        quake.hundredths = hundredths;
        quake.latitude = latitude;
        quake.longitude = longitude;
        quake.depthKm = depthKm;
        quake.magnitudeDecimals = random.uniform() < 0.6 ? 2 : 1;
        quake.magnitude = roundTo(magnitude, quake.magnitudeDecimals);
        return quake;
    }

    // One background quake and its direct aftershocks, as many as still fit the count.
    void addCluster(std::vector<SynthQuake>& quakes) {
        const Region& box = settings.region;
        const int64_t span = spanEnd - spanStart;
        const int64_t time = spanStart + std::min<int64_t>(span - 1, static_cast<int64_t>(random.uniform() * span));
        const double magnitude = gutenbergRichter(random, settings.bValue, settings.minMagnitude, settings.maxMagnitude);

        double azimuth = random.uniform() * pi;
        const bool onFault = random.uniform() < shareOnFaults;
        const Fault* fault = onFault ? pickFault() : nullptr;
        if (fault != nullptr) azimuth = fault->azimuth;
        double latitude = 0.0;
        double longitude = 0.0;
        placeInRegion(latitude, longitude, [&](double& lat, double& lon) {
            if (fault != nullptr) {
                lat = fault->latitude;
                lon = fault->longitude;
                offset(lat, lon, fault->azimuth, (random.uniform() - 0.5) * fault->lengthKm, 2.0 * random.normal());
            } else {
                lat = box.south + random.uniform() * (box.north - box.south);
                lon = box.west + random.uniform() * (box.east - box.west);
            }
        });
        const double depth = drawDepth(random, settings.maxDepthKm);
        quakes.push_back(makeQuake(time, latitude, longitude, depth, magnitude));

        // Aftershocks spread along a rupture whose length grows with magnitude (Wells and Coppersmith).
        const double ruptureKm = std::max(1.0, std::pow(10.0, 0.59 * magnitude - 2.44));
        const double mean = productivity * std::pow(10.0, productivityExponent * (magnitude - settings.minMagnitude));
        int64_t count = static_cast<int64_t>(mean);
        if (random.uniform() < mean - static_cast<double>(count)) ++count;
        for (int64_t i = 0; i < count && static_cast<int64_t>(quakes.size()) < settings.quakeCount; ++i) {
            const int64_t when = time + static_cast<int64_t>(omoriDelayDays(random) * hundredthsPerDay);
            const double size = gutenbergRichter(random, settings.bValue, settings.minMagnitude, magnitude);
            double lat = 0.0;
            double lon = 0.0;
            placeInRegion(lat, lon, [&](double& a, double& b) {
                a = latitude;
                b = longitude;
                offset(a, b, azimuth, 0.5 * ruptureKm * random.normal(), (ruptureKm / 6.0 + 0.5) * random.normal());
            });
            double aftershockDepth = std::fabs(depth + 2.0 * random.normal());
            if (aftershockDepth > settings.maxDepthKm) aftershockDepth = 2.0 * settings.maxDepthKm - aftershockDepth;
            aftershockDepth = std::clamp(aftershockDepth, 0.0, settings.maxDepthKm);
            if (when >= spanEnd) continue;
            quakes.push_back(makeQuake(when, lat, lon, aftershockDepth, size));
        }
    }

    const Fault* pickFault() {
        double pick = random.uniform();
        for (const Fault& fault : faults) {
            if (pick < fault.weight) return &fault;
            pick -= fault.weight;
        }
        return &faults[faultCount - 1];
    }

    const SynthSettings& settings;
    RandomStream random;
    int64_t spanStart = 0;
    int64_t spanEnd = 0;
    Fault faults[faultCount] = {};
};

// Lines are gathered in blocks so that a million of them cost a few hundred writes.
template <typename Sink>
bool writeLines(const SynthSettings& settings, Sink sink) {
    if (synthSettingsProblem(settings) != nullptr) return false;
    const std::vector<SynthQuake> quakes = generateSyntheticQuakes(settings);
    std::string block = quakeFileHeader;
    block += '\n';
    char line[quakeLineCapacity];
    for (const SynthQuake& quake : quakes) {
        const int length = formatQuakeLine(quake.hundredths, quake.latitude, quake.longitude, quake.magnitude,
                                           quake.magnitudeDecimals, quake.depthKm, line);
        block.append(line, static_cast<size_t>(length));
        if (block.size() > 60000) {
            if (!sink(block)) return false;
            block.clear();
        }
    }
    return sink(block);
}

}  // namespace

const char* synthSettingsProblem(const SynthSettings& settings) {
    if (settings.quakeCount < 0) return "the quake count is below 0";
    if (settings.years < 1) return "the catalogue must span at least one year";
    if (!(settings.region.west < settings.region.east) || !(settings.region.south < settings.region.north))
        return "the box is empty (west must be below east and south below north)";
    if (settings.region.south < -90.0 || settings.region.north > 90.0) return "latitudes lie outside -90 to 90";
    if (!(settings.minMagnitude >= 0.1) || !(settings.maxMagnitude > settings.minMagnitude))
        return "magnitudes must satisfy 0.1 <= minimum < maximum";
    if (!(settings.bValue > 0.0)) return "the b-value must be above 0";
    if (!(settings.maxDepthKm >= 0.0)) return "the largest depth is below 0";
    return nullptr;
}

std::vector<SynthQuake> generateSyntheticQuakes(const SynthSettings& settings) {
    return Generator(settings).run();
}

bool writeSyntheticCatalogue(std::FILE* out, const SynthSettings& settings) {
    return writeLines(settings, [out](const std::string& block) {
        return std::fwrite(block.data(), 1, block.size(), out) == block.size();
    });
}

bool writeSyntheticCatalogue(std::ostream& out, const SynthSettings& settings) {
    return writeLines(settings, [&out](const std::string& block) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return static_cast<bool>(out);
    });
}
