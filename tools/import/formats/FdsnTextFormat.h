// The FDSN event text format (as FDSN event services write it with format=text): its
// detector and its reader. The reader throws ToolError on bad input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import/GeoRecords.h"

class InputSource;

// True for the "#EventID|Time|..." header, or a first line of '|'-separated fields whose
// second is a time, as in a file without its header.
bool looksLikeFdsnText(const std::string& firstLine);

// FDSN event text: '|'-separated, a header line "#EventID|Time|Latitude|Longitude|Depth/km|
// ...|Magnitude|..." naming the columns (without one, that standard order is assumed);
// later lines starting with '#' and empty lines are skipped. The EventType column of the
// 14-column form (SeisComP's) gives each event's type; without it every event is an earthquake.
std::vector<ImportedQuake> readFdsnText(const std::string& file, const std::string& content);
// The same read from input a block at a time, each event handed to take as it is read (take
// may move from it), so that neither the text nor its events need be held whole.
void readFdsnText(const std::string& file, InputSource& input, const std::function<void(ImportedQuake&)>& take);
