// Depths whose unit the file does not name: QuakeML in km where the standard says metres
// (GeoNet's QuakeML 1.0.1), tables in metres where the importer assumes km. The conversion
// warns where the depths cannot be in the unit assumed, and --depth-unit reads them right.
#include <gtest/gtest.h>

#include "ImportTestSupport.h"

namespace {

const std::string quakeHeader = "year,month,day,time,latitude,longitude,magnitude,depth\n";
const char* const metresTable = "time,lat,lon,depth,mag\n2018-01-01T00:00:00,35,-118,1500,2\n"
                                "2018-01-01T00:00:01,35,-118,300,2.5\n";

struct DepthCase {
    const char* name;
    std::vector<std::string> arguments;  // "-o -" is added
    int status;
    std::string out;      // standard output: the file written
    std::string warning;  // in standard error; empty: no warning at all
};

TEST(DepthUnit, WarnsWhereTheDepthsCannotBeInTheUnitAssumed) {
    ScratchFolder folder;
    const std::string metres = folder.write("metres.csv", metresTable);
    const std::string named = folder.write("named.csv", "time,lat,lon,depth_m,mag\n2018-01-01T00:00:00,35,-118,1500,2\n");
    const std::string belowTheCentre = folder.write("deep.csv", "time,lat,lon,depth,mag\n2018-01-01T00:00:00,35,-118,8000,2\n");
    const std::string geonet = fixture("geonet-1.0.1.quakeml");
    const DepthCase cases[] = {
        {"GeoNet's km read as QuakeML's metres", {"quakes", geonet}, 0,
         quakeHeader + "2016,11,13,110256.34,-42.6900,173.0200,7.80,0.02\n"
                       "2016,11,13,113207.51,-42.3600,173.6900,6.50,0.01\n",
         "tremvis-import: warning: " + geonet + ": every depth lies within 1 km of the surface (the deepest 0.0151 "
         "km), as if the file gave km, not QuakeML's metres (GeoNet's QuakeML 1.0.1 does); if so, give --depth-unit "
         "km\n"},
        {"GeoNet's km named", {"quakes", geonet, "--depth-unit", "km"}, 0,
         quakeHeader + "2016,11,13,110256.34,-42.6900,173.0200,7.80,15.10\n"
                       "2016,11,13,113207.51,-42.3600,173.6900,6.50,8.20\n",
         ""},
        {"QuakeML in metres as the standard says", {"quakes", fixture("usgs-week.quakeml"), "--box", "-125,31,-113,43"},
         0,
         quakeHeader + "2018,02,06,235959.99,35.6512,-117.6598,3.45,7.20\n"
                       "2018,02,07,012613.84,34.4945,-118.6672,2.00,26.49\n",
         ""},
        {"a table's metres read as km", {"quakes", metres}, 0,
         quakeHeader + "2018,01,01,000000.00,35.0000,-118.0000,2.00,1500.00\n"
                       "2018,01,01,000001.00,35.0000,-118.0000,2.50,300.00\n",
         "tremvis-import: warning: " + metres + ": depths reach 1500 km, deeper than any earthquake (about 700 km), as "
         "if the depth column gave metres; if so, give --depth-unit m\n"},
        {"a table's metres named", {"quakes", metres, "--depth-unit", "m"}, 0,
         quakeHeader + "2018,01,01,000000.00,35.0000,-118.0000,2.00,1.50\n"
                       "2018,01,01,000001.00,35.0000,-118.0000,2.50,0.30\n",
         ""},
        {"a column whose name says metres", {"quakes", named}, 0,
         quakeHeader + "2018,01,01,000000.00,35.0000,-118.0000,2.00,1.50\n", ""},
        // Past the centre of the Earth a depth is refused, and the message says how to name metres.
        {"a table's metres below the centre of the Earth", {"quakes", belowTheCentre}, 1, "",
         "tremvis-import: " + belowTheCentre + ":2: column \"depth\": depth 8000.000000 km lies below the centre of "
         "the Earth; if the column gives metres, give --depth-unit m\n"},
        // USGS CSV, GeoJSON and FDSN text give km by definition.
        {"a format whose depths are km", {"quakes", fixture("usgs-week.csv"), "--depth-unit", "m"}, 2, "",
         "tremvis-import: --depth-unit applies to tables and QuakeML only, not to " + fixture("usgs-week.csv") +
             ", read as usgs-csv (whose depths are km); try --help\n"},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", "-"});
        const ToolRun run = runImportTool(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        if (c.status == 0) {
            // The warning comes before the summary line, and only where it is due.
            EXPECT_EQ(run.err.substr(0, c.warning.size()), c.warning);
            EXPECT_EQ(run.err.find("warning", c.warning.size()), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, c.warning);
        }
    }
}

}  // namespace
