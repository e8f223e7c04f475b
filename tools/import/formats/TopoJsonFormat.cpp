// TopoJSON topologies (as world-atlas ships Natural Earth) into rings of land and lines of borders.
#include "import/formats/TopoJsonFormat.h"

#include <algorithm>
#include <cmath>

#include "import/input/BadInput.h"
#include "import/input/JsonInput.h"

using nlohmann::json;

namespace {

// How far past a pole, in degrees, a quantized position may land by rounding alone: far
// above a double's error at 90 degrees (1.4e-14), far below a metre (9e-6).
constexpr double poleRounding = 1e-9;

// The arcs of a topology as parsed (packed where they could be) and how to decode them.
struct Topology {
    // Each points into the parsed root, which must outlive the topology and stay unchanged.
    std::vector<const json*> arcs;  // in the parsed document
    bool quantized = false;
    // Index 0 belongs to x, the longitude, and index 1 to y, the latitude, in both scale and
    // translate. GeoPoint takes them the other way round, latitude first.
    double scale[2] = {1.0, 1.0};
    double translate[2] = {0.0, 0.0};
};

// Calls take(i, point) for each position of arc, decoded to degrees, reporting the first
// position that is malformed or out of range at path.
template <typename Take>
void decodeArc(const std::string& file, const Topology& topology, const json& arc, const std::string& path, const Take& take) {
    // Quantized arcs hold the first position and then differences to the one before.
    double x = 0.0;
    double y = 0.0;
    const auto decoded = [&](size_t i, double px, double py) {
        GeoPoint point{py, px};
        if (topology.quantized) {
            x += px;
            y += py;
            point = GeoPoint{y * topology.scale[1] + topology.translate[1], x * topology.scale[0] + topology.translate[0]};
        }
        // A transform that puts the poles at the ends of its grid meets them only to within
        // its rounding (Natural Earth's 177 countries quantized: -90.00000000000003); that
        // is the pole. Beyond that the transform can take a position anywhere, even past a
        // double's range.
        if (std::fabs(point.latitude) > 90.0 && std::fabs(point.latitude) <= 90.0 + poleRounding)
            point.latitude = std::copysign(90.0, point.latitude);
        if (!(point.latitude >= -90.0 && point.latitude <= 90.0))
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected a latitude from -90 to 90, found " + numberText(point.latitude));
        if (!(point.longitude >= -360.0 && point.longitude <= 360.0))
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected a longitude from -360 to 360, found " + numberText(point.longitude));
        take(i, point);
    };
    if (arc.is_binary()) {
        size_t i = 0;
        PackedPositions(arc).forEach([&](double x, double y) { decoded(i++, x, y); });
        return;
    }
    for (size_t i = 0; i < arc.size(); ++i) {
        const json& p = arc[i];
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
            failAtPath(file, path + "/" + std::to_string(i), "expected a position [x, y], found " + describeJson(p));
        decoded(i, p[0].get<double>(), p[1].get<double>());
    }
}

// A binary JSON value reports a size of 1 whatever it holds, so a packed arc has to be asked for
// its count of positions.
size_t arcSize(const json& arc) { return arc.is_binary() ? PackedPositions(arc).size() : arc.size(); }

// Reads the transform and checks every arc once; the arcs are decoded again each time a
// ring uses them, so that only their packed form is held.
Topology decodeArcs(const std::string& file, const json& root) {
    Topology topology;
    const json* transform = findMember(root, "transform");
    // A transform of null counts as none: positions are then absolute degrees.
    topology.quantized = transform != nullptr && !transform->is_null();
    if (topology.quantized) {
        const json& scaleValue = member(file, *transform, "/transform", "scale", "[x scale, y scale]");
        const json& translateValue = member(file, *transform, "/transform", "translate", "[x offset, y offset]");
        for (int k = 0; k < 2; ++k) {
            // The size is tested before the element is read, as indexing a const JSON array past
            // its end is undefined.
            if (!scaleValue.is_array() || scaleValue.size() != 2 || !scaleValue[k].is_number())
                failAtPath(file, "/transform/scale", "expected [x scale, y scale], found " + describeJson(scaleValue));
            if (!translateValue.is_array() || translateValue.size() != 2 || !translateValue[k].is_number())
                failAtPath(file, "/transform/translate", "expected [x offset, y offset], found " + describeJson(translateValue));
            topology.scale[k] = scaleValue[k].get<double>();
            topology.translate[k] = translateValue[k].get<double>();
        }
    }
    const json& arcs = arrayMember(file, root, "", "arcs", "an array of arcs");
    topology.arcs.reserve(arcs.size());
    for (size_t a = 0; a < arcs.size(); ++a) {
        const std::string path = "/arcs/" + std::to_string(a);
        const json& arc = arcs[a];
        if (!arc.is_array() && !arc.is_binary())
            failAtPath(file, path, "expected an arc (an array of positions), found " + describeJson(arc));
        // Decoding with a callback that does nothing is the check. It covers arcs no ring uses
        // too, so a bad arc is reported before the first ring or line is handed out.
        decodeArc(file, topology, arc, path, [](size_t, const GeoPoint&) {});
        topology.arcs.push_back(&arc);
    }
    return topology;
}

// Joins the arcs named by indices into one ring, in their order. A joint shared by two arcs is
// kept once, yet the budget is charged for whole arcs: arcs of 3 and 4 points cost 7 and give a
// ring of 6.
GeoRing topoRing(const std::string& file, const Topology& topology, const json& indices, const std::string& path,
                 PointBudget& budget) {
    if (!indices.is_array()) failAtPath(file, path, "expected a ring (an array of arc indices), found " + describeJson(indices));
    GeoRing ring;
    // Signed, so that it compares with an arc index without conversion.
    const long arcCount = static_cast<long>(topology.arcs.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const json& index = indices[i];
        if (!index.is_number_integer())
            failAtPath(file, path + "/" + std::to_string(i), "expected an arc index, found " + describeJson(index));
        const long value = index.get<long>();
        const bool reversed = value < 0;
        // The complement lets arc 0 be reversed too, which a minus sign could not express: -1 is
        // arc 0 reversed and -3 is arc 2 reversed. The result is never negative, so the upper
        // bound is the one check needed.
        const long arcIndex = reversed ? ~value : value;
        if (arcIndex >= arcCount)
            failAtPath(file, path + "/" + std::to_string(i),
                       "expected an arc index below " + std::to_string(arcCount) + ", found " + std::to_string(value));
        const json& source = *topology.arcs[static_cast<size_t>(arcIndex)];
        // The budget is spent before the points are decoded, so a bomb stops at the limit.
        const size_t points = arcSize(source);
        budget.spend(file, path + "/" + std::to_string(i), points);
        // Decoded into a vector of its own, since it may have to be turned round before it joins
        // the ring. An empty arc adds nothing, and the test for it keeps the insert from starting
        // past the end.
        GeoRing arc;
        arc.reserve(points);
        decodeArc(file, topology, source, "/arcs/" + std::to_string(arcIndex),
                  [&](size_t, const GeoPoint& point) { arc.push_back(point); });
        // Reversal comes after decoding, because differences add up only from the arc's first
        // position.
        if (reversed) std::reverse(arc.begin(), arc.end());
        // Consecutive arcs share their joining point; it is kept once.
        ring.insert(ring.end(), arc.begin() + (ring.empty() || arc.empty() ? 0 : 1), arc.end());
    }
    return ring;
}

// geometryRings walks the geometry and finds the rings; the callback turns each ring's arc indices
// into points, and the finished ring goes to the sink.
void topoGeometry(const std::string& file, const Topology& topology, const json& geometry, const std::string& path,
                  PointBudget& budget, const RingSink& rings) {
    geometryRings(file, geometry, path, "arcs", "an array of rings of arc indices", true,
                  [&](const json& ring, const std::string& ringPath) {
                      return topoRing(file, topology, ring, ringPath, budget);
                  },
                  rings);
}

// The arcs that two or more members of the object share, as lines. A GeometryCollection's
// members are its areas (a country, a state); any other geometry is one area and has none.
void topoBorders(const std::string& file, const Topology& topology, const json& object, const std::string& path,
                 PointBudget& budget, const RingSink& onLine) {
    // Counts, for each arc, the different members that use it. Together with lastOwner this needs
    // two numbers per arc rather than a set of members.
    std::vector<int> owners(topology.arcs.size(), 0);
    // The member that used the arc last; -1 means none yet, as members are numbered from 0.
    std::vector<int> lastOwner(topology.arcs.size(), -1);
    const json* members = nullptr;
    if (object.is_object()) {
        const json* type = findMember(object, "type");
        if (type != nullptr && *type == "GeometryCollection")
            members = &arrayMember(file, object, path, "geometries", "an array of geometries");
    }
    if (members == nullptr) return;
    const long arcCount = static_cast<long>(topology.arcs.size());
    for (size_t m = 0; m < members->size(); ++m) {
        const std::string memberPath = path + "/geometries/" + std::to_string(m);
        // Walks the member just as topoGeometry does, but only to see which arcs its rings name:
        // no point is decoded here.
        geometryRings(file, (*members)[m], memberPath, "arcs", "an array of rings of arc indices", true,
                      [&](const json& indices, const std::string& ringPath) {
                          if (!indices.is_array())
                              failAtPath(file, ringPath, "expected a ring (an array of arc indices), found " + describeJson(indices));
                          for (size_t i = 0; i < indices.size(); ++i) {
                              const json& index = indices[i];
                              // Anything but an integer is given the first invalid index, so the
                              // range check below reports both faults.
                              const long value = index.is_number_integer() ? index.get<long>() : arcCount;
                              const long arc = value < 0 ? ~value : value;
                              if (arc >= arcCount)
                                  failAtPath(file, ringPath + "/" + std::to_string(i),
                                             "expected an arc index below " + std::to_string(arcCount) + ", found " +
                                                 describeJson(index));
                              const size_t at = static_cast<size_t>(arc);
                              // A member that uses an arc twice counts once. Members are visited
                              // one after another, so comparing with the last one is enough: uses
                              // by members 0, 0 and 3 leave a count of 2. The comparison has to
                              // come before lastOwner is overwritten.
                              if (lastOwner[at] != static_cast<int>(m)) ++owners[at];
                              lastOwner[at] = static_cast<int>(m);
                          }
                          // The walk expects a ring for each array of indices; an empty one is
                          // returned and the sink below drops it.
                          return GeoRing();
                      },
                      [](GeoRing&&) {});
    }
    // Going by arc rather than by member gives each shared arc once, in its stored direction,
    // however many members use it.
    for (size_t a = 0; a < topology.arcs.size(); ++a) {
        const size_t points = arcSize(*topology.arcs[a]);
        // A line needs two points, so a shorter arc is passed over even when shared.
        if (owners[a] < 2 || points < 2) continue;
        // Borders draw on the same budget as the rings, again before any point is decoded.
        budget.spend(file, path, points);
        GeoLine line;
        line.reserve(points);
        decodeArc(file, topology, *topology.arcs[a], "/arcs/" + std::to_string(a),
                  [&](size_t, const GeoPoint& point) { line.push_back(point); });
        onLine(std::move(line));
    }
}

// A JSON pointer segment: '~' and '/' in an object name are escaped.
std::string pointerSegment(const std::string& name) {
    // Built in one pass, so the '~' of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
    std::string escaped;
    for (char c : name) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return escaped;
}

}  // namespace

// A cheap guess: the quoted word may stand anywhere in that stretch, as a key or a value.
// readTopoJson checks the type member itself.
bool looksLikeTopoJson(std::string_view head) {
    return head.substr(0, 4096).find("\"Topology\"") != std::string_view::npos;
}

std::vector<std::string> readTopoJson(const std::string& file, const JsonText& content,
                                      const std::vector<std::string>& objectNames,
                                      const std::vector<std::string>& borderNames, const RingSink& onRing,
                                      const RingSink& onLine, size_t maxPoints) {
    // Each arc is packed as soon as it is parsed: its positions are most of the document.
    JsonStream stream;
    stream.onArray = [](const JsonKeys& keys, json& array) {
        // Matches the elements of the top-level "arcs" alone. The "arcs" inside a geometry lie
        // deeper, under "objects", and hold indices, not positions. Every position is accepted
        // here, because the numbers may be differences whose range is known only once decodeArc
        // has added them up.
        if (keys.size() == 2 && keys[0] == "arcs" && keys[1].empty()) packPositions(array, [](double, double) { return true; });
    };
    // Declared before the topology, which keeps pointers into it, and const so that those stay
    // valid.
    const json root = parseJson(file, content, stream);
    const json& type = member(file, root, "", "type", "\"Topology\"");
    if (type != "Topology") failAtPath(file, "/type", "expected \"Topology\", found " + describeJson(type));
    const json& objects = member(file, root, "", "objects", "an object of named geometries");
    if (!objects.is_object()) failAtPath(file, "/objects", "expected an object of named geometries, found " + describeJson(objects));
    const Topology topology = decodeArcs(file, root);

    std::vector<std::string> borderObjects;
    for (const std::string& name : borderNames) {
        // A border name the topology lacks is left out without an error, unlike a name in
        // objectNames, which throws below.
        if (findMember(objects, name.c_str()) != nullptr) borderObjects.push_back(name);
    }
    // One budget for the whole call: rings and border lines together may not pass maxPoints.
    PointBudget budget{maxPoints, maxPoints};
    if (objectNames.empty()) {
        // With objects "land" and "countries" only "land" is read. With "countries" alone, also
        // asked for as borders, no ring is read and the object gives just its lines.
        if (const json* land = findMember(objects, "land")) {
            topoGeometry(file, topology, *land, "/objects/land", budget, onRing);
        } else if (borderObjects.empty()) {
            for (const auto& [name, geometry] : objects.items())
                topoGeometry(file, topology, geometry, "/objects/" + pointerSegment(name), budget, onRing);
        }
    }
    for (const std::string& name : objectNames) {
        const json* geometry = findMember(objects, name.c_str());
        if (geometry == nullptr) {
            std::string known;
            // The names present are gathered for the message, which is cut since a file may hold
            // very many.
            for (const auto& item : objects.items()) known += (known.empty() ? "" : ", ") + item.key();
            failAtPath(file, "/objects/" + pointerSegment(name), "no such object; the topology has: " + cutInput(known));
        }
        topoGeometry(file, topology, *geometry, "/objects/" + pointerSegment(name), budget, onRing);
    }
    // Runs after all rings have been handed out. Indexing the const objects by name requires the
    // key to exist, which the search that filled borderObjects has made certain.
    for (const std::string& name : borderObjects)
        topoBorders(file, topology, objects[name], "/objects/" + pointerSegment(name), budget, onLine);
    return borderObjects;
}

// Moves each ring and line into the result as it arrives. When the reader throws, what was
// collected is dropped and the caller gets no partial outlines.
TopoJsonOutlines readTopoJson(const std::string& file, const JsonText& content,
                              const std::vector<std::string>& objectNames, const std::vector<std::string>& borderNames,
                              size_t maxPoints) {
    TopoJsonOutlines result;
    result.borderObjects = readTopoJson(
        file, content, objectNames, borderNames, [&](GeoRing&& ring) { result.outlines.rings.push_back(std::move(ring)); },
        [&](GeoLine&& line) { result.outlines.lines.push_back(std::move(line)); }, maxPoints);
    return result;
}
