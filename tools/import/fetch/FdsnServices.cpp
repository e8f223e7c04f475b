// The table of FDSN event services: base URLs, documented per-query limits, which offer a
// count and which write the FDSN text format.
#include "import/fetch/FdsnServices.h"

#include "common/AsciiText.h"

const std::vector<FdsnService>& knownFdsnServices() {
    // Only USGS documents its limit (20,000 events a query) and offers /count; the
    // SeisComP-based services refuse an oversized query with 413, which is split then.
    static const std::vector<FdsnService> services = {
        {"usgs", "https://earthquake.usgs.gov/fdsnws/event/1/", 20000, true, true},
        {"emsc", "https://www.seismicportal.eu/fdsnws/event/1/", 0, false, true},
        {"isc", "https://www.isc.ac.uk/fdsnws/event/1/", 0, false, true},
        {"geonet", "https://service.geonet.org.nz/fdsnws/event/1/", 0, false, true},
        {"ingv", "https://webservices.ingv.it/fdsnws/event/1/", 0, false, true},
        {"gfz", "https://geofon.gfz.de/fdsnws/event/1/", 0, false, true},
        {"ncedc", "https://service.ncedc.org/fdsnws/event/1/", 0, false, true},
        {"scedc", "https://service.scedc.caltech.edu/fdsnws/event/1/", 0, false, true},
        {"sed", "http://eida.ethz.ch/fdsnws/event/1/", 0, false, true},
        {"noa", "https://eida.gein.noa.gr/fdsnws/event/1/", 0, false, true},
        {"usp", "http://seisrequest.iag.usp.br/fdsnws/event/1/", 0, false, true},
    };
    return services;
}

bool findFdsnService(const std::string& nameOrUrl, FdsnService& service, std::string& problem) {
    const std::string lowered = asciiLowered(nameOrUrl);
    for (const FdsnService& known : knownFdsnServices()) {
        if (lowered == known.name) {
            service = known;
            return true;
        }
    }
    std::string names;
    for (const FdsnService& known : knownFdsnServices()) names += (names.empty() ? "" : ", ") + known.name;
    problem = "a service name (" + names + ") or an http or https URL ending in /fdsnws/event/1/";
    const bool http = lowered.rfind("http://", 0) == 0;
    const bool https = lowered.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    std::string url = nameOrUrl;
    if (url.back() != '/') url += '/';
    const std::string ending = "/fdsnws/event/1/";
    const size_t hostStart = http ? 7 : 8;
    const size_t hostEnd = url.find('/', hostStart);
    if (url.size() < ending.size() || url.compare(url.size() - ending.size(), ending.size(), ending) != 0 ||
        hostEnd == hostStart || url.find_first_of("?#") != std::string::npos)
        return false;
    // A URL's own service: whether it counts or writes text is found out from its answers.
    service = FdsnService{url.substr(hostStart, hostEnd - hostStart), url, 0, true, true};
    return true;
}
