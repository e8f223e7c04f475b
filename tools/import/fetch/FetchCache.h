// The folder of finished answers a fetch keeps, so that a rerun asks only for what is missing.
#pragma once

#include <string>

// $XDG_CACHE_HOME/tremvis/fetch, else ~/.cache/tremvis/fetch; empty when neither is set.
std::string defaultFetchCacheFolder();

// Makes folder and the folders above it (mode 0700 for those made). False with problem set
// when that cannot be done.
bool makeCacheFolder(const std::string& folder, std::string& problem);

// The file in folder that keeps the answer to url: named by a 128-bit hash of the whole URL
// (service and query), with the ending given.
std::string cachedAnswerPath(const std::string& folder, const std::string& url, const std::string& ending);
