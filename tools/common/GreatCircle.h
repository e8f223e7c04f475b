// Distances on the Earth taken as a sphere of its mean radius, and the circle of a radius
// about a point.
#pragma once

// The Earth's mean radius, and the kilometres along a great circle per degree of arc.
constexpr double earthRadiusKm = 6371.0;
constexpr double kmPerDegree = earthRadiusKm * 3.14159265358979323846 / 180.0;

// The great-circle distance in kilometres between two points given in degrees.
double greatCircleKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

// A circle on the Earth's surface: centre in degrees, radius in kilometres.
struct Circle {
    double latitude;
    double longitude;
    double radiusKm;
};

// True when the point lies within the circle's radius of its centre (its edge included).
bool circleContains(const Circle& circle, double latitude, double longitude);
