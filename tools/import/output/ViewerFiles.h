// Writers of the viewer's three input files: header line, then comma-separated records.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/QuakeLine.h"
#include "import/GeoRecords.h"

// The magnitude as written (two decimals). The viewer drops magnitudes of 0 or less, so a
// quake whose written magnitude is not above 0 is left out before writing.
double writtenMagnitude(double magnitude);

// The quake's line as writeQuakeLines writes it, line feed included, into line; its length.
int formatImportedQuake(const ImportedQuake& quake, char line[quakeLineCapacity]);

// "year,month,day,HHMMSS.hh,latitude,longitude,magnitude,depth" per quake, in the order given.
void writeQuakeFile(std::FILE* out, const std::vector<ImportedQuake>& quakes);
// The lines of writeQuakeFile without its header, for a file written a part at a time.
void writeQuakeLines(std::FILE* out, const std::vector<ImportedQuake>& quakes);

// "latitude,longitude" per point; each ring is ended by an empty line (a line without a
// comma), which the viewer closes. Open lines follow the rings, each written as its retraced
// loop, so that the viewer's closing draws no edge the line does not have.
void writeLandscapeFile(std::FILE* out, const GeoOutlines& outlines);

// The pieces of writeLandscapeFile, for writing rings one at a time: the header line, then
// each ring, then each line.
void writeLandscapeHeader(std::FILE* out);
void writeLandscapeRing(std::FILE* out, const GeoRing& ring);
void writeLandscapeLine(std::FILE* out, const GeoLine& line);

// "latitude,longitude,name" per city; names must already be cleaned by viewerCityName.
void writeCityFile(std::FILE* out, const std::vector<ImportedCity>& cities);

// A name the viewer reads back unchanged and its fonts can draw: the viewer ends a name at
// a comma and keeps 39 bytes, and draws Latin-1, so each comma becomes a semicolon, line
// breaks and tabs become spaces, the UTF-8 name is written in Latin-1 (latin1FromUtf8:
// letters Latin-1 lacks transliterated to ASCII) and cut to 39 bytes between characters.
std::string viewerCityName(const std::string& name);
