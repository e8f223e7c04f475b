// City lists from CSV and JSON, fields found by name.
#include "import/formats/CityFormats.h"

#include <functional>
#include <strings.h>

#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/formats/QuakeRows.h"
#include "import/input/CsvInput.h"
#include "import/input/JsonInput.h"

using nlohmann::json;

namespace {

const std::initializer_list<const char*> latitudeNames = {"lat", "latitude"};
const std::initializer_list<const char*> longitudeNames = {"lon", "lng", "long", "longitude"};
// The name as the place writes it comes first: it is written in Latin-1, and a letter
// Latin-1 lacks is transliterated, which keeps the accents an ASCII spelling drops.
const std::initializer_list<const char*> nameNames = {"city", "name", "city_ascii", "asciiname"};
const std::initializer_list<const char*> populationNames = {"population", "pop", "pop_max"};

void checkLatitude(double latitude, double longitude, const std::function<void(const std::string&)>& fail) {
    if (latitude < -90.0 || latitude > 90.0) fail("latitude " + numberText(latitude) + " lies outside -90 to 90");
    if (longitude < -360.0 || longitude > 360.0) fail("longitude " + numberText(longitude) + " lies outside -360 to 360");
}

// The member of object named wanted, or else the first of the usual names; null if none.
const json* pickMember(const json& object, const std::string& wanted, std::initializer_list<const char*> usual,
                       std::string& used) {
    if (!object.is_object()) return nullptr;
    const auto byName = [&](const std::string& name) -> const json* {
        for (const auto& item : object.items()) {
            if (strcasecmp(item.key().c_str(), name.c_str()) == 0) {
                used = item.key();
                return &item.value();
            }
        }
        return nullptr;
    };
    if (!wanted.empty()) return byName(wanted);
    for (const char* name : usual) {
        if (const json* found = byName(name)) return found;
    }
    return nullptr;
}

std::string listOf(std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return text;
}

std::string expectedField(const std::string& wanted, std::initializer_list<const char*> usual) {
    return wanted.empty() ? "a field named one of " + listOf(usual) : "a field named \"" + wanted + "\"";
}

}  // namespace

bool looksLikeCityJson(const std::string& firstLine) { return looksLikeJson(firstLine); }

std::vector<ImportedCity> readCityCsv(const std::string& file, const std::string& content, const CityFields& fields) {
    std::vector<std::string> header;
    int latitudeColumn = -1;
    int longitudeColumn = -1;
    int nameColumn = -1;
    int populationColumn = -1;
    const auto onHeader = [&](const CsvTable& table) {
        // Names are compared in any case, as written otherwise.
        const std::vector<std::string> keys = lowerCaseKeys(table.header);
        const auto find = [&](const std::string& wanted, std::initializer_list<const char*> usual, const char* role,
                              bool needed) {
            const int index = findColumn(keys, lowerCaseKeys(wanted.empty() ? std::vector<std::string>(usual.begin(), usual.end())
                                                                            : std::vector<std::string>{wanted}));
            if (index < 0 && needed)
                failAtLine(file, 1, std::string("expected ") + (wanted.empty() ? "a column named one of " + listOf(usual)
                                                                              : "a column named \"" + wanted + "\"") +
                                        " for the " + role + " in the header");
            return index;
        };
        latitudeColumn = find(fields.latitude, latitudeNames, "latitude", true);
        longitudeColumn = find(fields.longitude, longitudeNames, "longitude", true);
        nameColumn = find(fields.name, nameNames, "name", true);
        populationColumn = find(fields.population, populationNames, "population",
                                fields.populationNeeded || !fields.population.empty());
        header = table.header;
    };

    std::vector<ImportedCity> cities;
    readCsv(file, content, onHeader, [&](const CsvRow& row) {
        const auto number = [&](int index) {
            double value = 0.0;
            if (!parseStrictDouble(row.fields[index], value))
                failAtLine(file, row.line,
                           "column \"" + cutInput(header[index]) + "\": expected a number, found " + quotedInput(row.fields[index]));
            return value;
        };
        ImportedCity city{};
        city.latitude = number(latitudeColumn);
        city.longitude = number(longitudeColumn);
        city.name = row.fields[nameColumn];
        if (populationColumn >= 0 && !trimmed(row.fields[populationColumn]).empty()) city.population = number(populationColumn);
        checkLatitude(city.latitude, city.longitude, [&](const std::string& what) { failAtLine(file, row.line, what); });
        cities.push_back(std::move(city));
    });
    return cities;
}

std::vector<ImportedCity> readCityJson(const std::string& file, const JsonText& content, const CityFields& fields) {
    const json root = parseJson(file, content);
    const bool geoJson = root.is_object();
    const json* records = &root;
    if (geoJson) {
        const json* type = findMember(root, "type");
        if (type == nullptr || *type != "FeatureCollection")
            failAtPath(file, "/type", "expected \"FeatureCollection\" (or a top-level array of city records), found " +
                                          (type ? describeJson(*type) : "nothing"));
        records = findMember(root, "features");
        if (records == nullptr || !records->is_array())
            failAtPath(file, "/features", "expected an array of features, found " + (records ? describeJson(*records) : "nothing"));
    } else if (!root.is_array()) {
        failAtPath(file, "", "expected an array of city records or a GeoJSON FeatureCollection, found " + describeJson(root));
    }

    std::vector<ImportedCity> cities;
    for (size_t i = 0; i < records->size(); ++i) {
        const json& record = (*records)[i];
        const std::string at = (geoJson ? "/features/" : "/") + std::to_string(i);
        ImportedCity city{};
        std::string used;
        const json* holder = &record;
        std::string holderPath = at;
        if (geoJson) {
            const json* geometry = findMember(record, "geometry");
            const json* type = geometry ? findMember(*geometry, "type") : nullptr;
            if (type == nullptr || *type != "Point")
                failAtPath(file, at + "/geometry/type", "expected \"Point\", found " + (type ? describeJson(*type) : "nothing"));
            const json* coordinates = findMember(*geometry, "coordinates");
            if (coordinates == nullptr || !coordinates->is_array() || coordinates->size() < 2 ||
                !(*coordinates)[0].is_number() || !(*coordinates)[1].is_number())
                failAtPath(file, at + "/geometry/coordinates",
                           "expected [longitude, latitude], found " + (coordinates ? describeJson(*coordinates) : "nothing"));
            city.longitude = (*coordinates)[0].get<double>();
            city.latitude = (*coordinates)[1].get<double>();
            holder = findMember(record, "properties");
            holderPath = at + "/properties";
            if (holder == nullptr || !holder->is_object())
                failAtPath(file, holderPath, "expected an object, found " + (holder ? describeJson(*holder) : "nothing"));
        } else {
            if (!record.is_object()) failAtPath(file, at, "expected a city record (an object), found " + describeJson(record));
            const auto coordinate = [&](const std::string& wanted, std::initializer_list<const char*> usual) {
                const json* value = pickMember(record, wanted, usual, used);
                if (value == nullptr) failAtPath(file, at, "expected " + expectedField(wanted, usual) + ", found none");
                double number = 0.0;
                if (!jsonNumber(*value, number))
                    failAtPath(file, at + "/" + used, "expected a number, found " + describeJson(*value));
                return number;
            };
            city.latitude = coordinate(fields.latitude, latitudeNames);
            city.longitude = coordinate(fields.longitude, longitudeNames);
        }
        const json* name = pickMember(*holder, fields.name, nameNames, used);
        if (name == nullptr) failAtPath(file, holderPath, "expected " + expectedField(fields.name, nameNames) + ", found none");
        if (!name->is_string()) failAtPath(file, holderPath + "/" + used, "expected a name (a string), found " + describeJson(*name));
        city.name = name->get<std::string>();
        const json* population = pickMember(*holder, fields.population, populationNames, used);
        if (population == nullptr && (fields.populationNeeded || !fields.population.empty()))
            failAtPath(file, holderPath, "expected " + expectedField(fields.population, populationNames) + ", found none");
        if (population != nullptr && !population->is_null() && !(population->is_string() && population->get<std::string>().empty()) &&
            !jsonNumber(*population, city.population))
            failAtPath(file, holderPath + "/" + used, "expected a number, found " + describeJson(*population));
        checkLatitude(city.latitude, city.longitude, [&](const std::string& what) { failAtPath(file, at, what); });
        cities.push_back(std::move(city));
    }
    return cities;
}
