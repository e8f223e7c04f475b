// A region cut from the world data opens in the real viewer centred: across the date line
// its longitudes run on past 180, so the islands on both sides and their cities show
// together in the main window at start-up, each city's square where the camera puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"
#include "e2e/support/ViewProjection.h"
#include "draw/Cameras.h"
#include "scene/SceneStore.h"
#include "support/ScratchFolder.h"

namespace {

struct WrittenCity {
    double latitude, longitude;
    std::string name;
};

std::vector<WrittenCity> writtenCities(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<WrittenCity> cities;
    while (std::getline(in, line)) {
        const size_t first = line.find(',');
        const size_t second = line.find(',', first + 1);
        cities.push_back(
            {std::stod(line.substr(0, first)), std::stod(line.substr(first + 1)), line.substr(second + 1)});
    }
    return cities;
}

TEST(RegionE2e, ABoxAcrossTheDateLineOpensWithTheCitiesOfBothSides) {
    ScratchFolder folder;
    const std::string out = folder.path("tonga");
    const CommandResult region = runCommand(
        {TREMVIS_IMPORT_BINARY, "region", "--box", "170,-25,190,-10", "--out-dir", out}, std::chrono::seconds(60));
    ASSERT_EQ(region.status, 0) << region.output;
    const std::string landscape = out + "/landscape.txt";
    const std::string cities = out + "/cities.txt";
    // One quake east of the date line, written past 180 as the region is.
    const std::string quakes = folder.write("quakes.txt",
                                            "year,month,day,HHMMSS.hh,latitude,longitude,magnitude,depth\n"
                                            "2020,1,1,000000.00,-20.0000,185.0000,6.00,10.00\n");

    // The scene's centre, as the loader finds it: the first city's shift.
    SceneStore store;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(store.load(landscape.c_str(), quakes.c_str(), cities.c_str()));
    testing::internal::GetCapturedStdout();
    const std::vector<WrittenCity> written = writtenCities(cities);
    ASSERT_EQ(static_cast<int>(written.size()), store.cityCount());
    std::unique_ptr<CityRecord[]> records(store.copyCities());
    const double centreX = written.at(0).longitude - records[0].position.x;
    const double centreY = written.at(0).latitude - records[0].position.y;

    TremvisProcess tremvis({landscape, quakes, cities});
    ASSERT_TRUE(tremvis.waitForWindows());
    const Screenshot shot = waitForScreenshot(tremvis.windows().main, [](const Screenshot& s) { return !s.empty(); });
    std::vector<std::string> shown;
    for (const WrittenCity& city : written) {
        const PixelPosition at = projectToWindow(mainView, city.longitude - centreX, city.latitude - centreY, 0.0);
        const int x = static_cast<int>(std::lround(at.x));
        const int y = static_cast<int>(std::lround(at.y));
        if (x < 3 || y < 3 || x >= shot.width - 3 || y >= shot.height - statusBandRows) continue;
        EXPECT_TRUE(shot.anyNear(x, y, 3, isGreen)) << city.name << " at pixel " << x << ", " << y;
        shown.push_back(city.name);
    }
    const auto showsCity = [&](const std::string& name) {
        return std::find(shown.begin(), shown.end(), name) != shown.end();
    };
    // Suva lies west of the date line, Nuku'alofa and Apia east of it.
    EXPECT_TRUE(showsCity("Suva") && showsCity("Nuku'alofa") && showsCity("Apia"));
    EXPECT_GT(shot.count(0, 0, shot.width, shot.height - statusBandRows, isWhite), 200);
    EXPECT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    EXPECT_EQ(tremvis.output().find("Skipped"), std::string::npos) << tremvis.output();
}

}  // namespace
