// The haversine distance, which stays exact for the short distances that matter here.
#include "common/GreatCircle.h"

#include <algorithm>
#include <cmath>

double greatCircleKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
    const double dLatitude = (latitudeB - latitudeA) * radiansPerDegree;
    const double dLongitude = (longitudeB - longitudeA) * radiansPerDegree;
    const double h = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitudeA * radiansPerDegree) * std::cos(latitudeB * radiansPerDegree) *
                         std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    return 2.0 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

bool circleContains(const Circle& circle, double latitude, double longitude) {
    return greatCircleKm(circle.latitude, circle.longitude, latitude, longitude) <= circle.radiusKm;
}
