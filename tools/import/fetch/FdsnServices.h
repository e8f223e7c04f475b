// The public FDSN event services known by a short name, and the checks on a base URL given
// instead of a name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FdsnService {
    std::string name;     // the short name, or the URL's host for a service given by URL
    std::string baseUrl;  // ends in /fdsnws/event/1/
    size_t limit = 0;     // the most events one query may match, 0 when not documented
    bool offersCount = false;  // answers /count for the query's parameters
    bool servesText = true;    // answers format=text (else QuakeML only)
};

// The services known by name, usgs first.
const std::vector<FdsnService>& knownFdsnServices();

// The service a --service value names: a known short name (any case), or a base URL of
// http or https ending in /fdsnws/event/1/ (the last slash may be left out). False with
// problem saying what is expected when it is neither.
bool findFdsnService(const std::string& nameOrUrl, FdsnService& service, std::string& problem);
