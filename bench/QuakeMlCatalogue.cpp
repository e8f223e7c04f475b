// Writes the same synthetic catalogue as QuakeML 1.2, the way FDSN event services write it
// (ids, uncertainties, quality, creation info, two magnitudes per event), and as USGS CSV,
// for timing tremvis-import on large inputs.
//
//   build-bench/bench/tremvis-quakeml-catalogue COUNT QUAKEML_FILE CSV_FILE
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/GregorianTime.h"
#include "synth/SyntheticCatalogue.h"

namespace {

// "2018-02-07T01:26:13.840Z"
void isoTime(int64_t hundredths, char text[32]) {
    // The clock counts hundredths of a second, so the format adds a fixed 0 to give three
    // decimals: 84 hundredths print as .840.
    const GregorianTime t = gregorianFromHundredths(hundredths);
    std::snprintf(text, 32, "%04d-%02d-%02dT%02d:%02d:%02d.%02d0Z", t.year, t.month, t.day, t.hour, t.minute, t.second,
                  t.hundredths);
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 when a file can't be opened or closed, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COUNT QUAKEML_FILE CSV_FILE\n", argv[0]);
        return 2;
    }
    SynthSettings settings;
    settings.quakeCount = std::atoll(argv[1]);
    // Both outputs are opened before the quakes are generated, so a bad path fails before the long
    // work starts.
    std::FILE* xml = std::fopen(argv[2], "wb");
    std::FILE* csv = std::fopen(argv[3], "wb");
    if (xml == nullptr || csv == nullptr) {
        std::perror("open");
        return 1;
    }
    // The whole catalogue is held in memory because the loop below walks it from the end.
    const std::vector<SynthQuake> quakes = generateSyntheticQuakes(settings);
    // The catalog prefix has to be declared on the root, since the events, origins and magnitudes
    // below carry attributes with it.
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<q:quakeml xmlns=\"http://quakeml.org/xmlns/bed/1.2\" xmlns:catalog=\"http://anss.org/xmlns/catalog/0.1\" "
               "xmlns:q=\"http://quakeml.org/xmlns/quakeml/1.2\">\n"
               "<eventParameters publicID=\"quakeml:earthquake.usgs.gov/fdsnws/event/1/query\">\n",
               xml);
    // The header names 22 columns, and the row format in the loop must supply as many fields in
    // the same order.
    std::fputs("time,latitude,longitude,depth,mag,magType,nst,gap,dmin,rms,net,id,updated,place,type,horizontalError,"
               "depthError,magError,magNst,status,locationSource,magSource\n",
               csv);
    // Newest first, as both services list them.
    for (size_t i = quakes.size(); i-- > 0;) {
        // The loop test lowers i before the body runs, so i goes from size - 1 down to 0 and an
        // empty catalogue skips the body, though the index is unsigned.
        const SynthQuake& q = quakes[i];
        char time[32];
        char updated[32];
        isoTime(q.hundredths, time);
        // 30000 hundredths are 300 seconds, so each record is stamped as updated five minutes
        // after its quake.
        isoTime(q.hundredths + 30000, updated);
        // The id comes from the index, so an event and its CSV row share it. With three quakes the
        // files list 40000002, 40000001 and 40000000.
        const uint64_t id = 40000000 + i;
        // The depth as the CSV writes it, in metres for QuakeML, so both read back the same.
        char depthKm[32];
        std::snprintf(depthKm, sizeof depthKm, "%.2f", q.depthKm);
        // A depth of 7.128 km becomes the text 7.13, then 713 after scaling and rounding, then
        // 7130 metres. Rounding before the last factor removes the binary error of 7.13 * 100, so
        // the value is a whole multiple of ten metres.
        const double depthMetres = std::round(std::strtod(depthKm, nullptr) * 100.0) * 10.0;
        // The arguments must follow the placeholders exactly, and %.*f takes two of them, the
        // number of decimals and then the value. The md magnitude comes first and is 0.1 higher,
        // while preferredMagnitudeID names the ml one. For a quake of 2.5, a reader that takes the
        // first magnitude gets 2.60, and only one that follows the preferred id agrees with the
        // CSV.
        std::fprintf(
            xml,
            "<event catalog:datasource=\"ci\" catalog:eventsource=\"ci\" catalog:eventid=\"%" PRIu64 "\" "
            "publicID=\"quakeml:earthquake.usgs.gov/fdsnws/event/1/query?eventid=ci%" PRIu64 "&amp;format=quakeml\">\n"
            "<description><type>earthquake name</type><text>Synthetic region</text></description>\n"
            "<origin catalog:datasource=\"ci\" publicID=\"quakeml:ci.anss.org/origin/%" PRIu64 "\">\n"
            "<time><value>%s</value></time>\n"
            "<longitude><value>%.7f</value></longitude>\n"
            "<latitude><value>%.7f</value></latitude>\n"
            "<depth><value>%.0f</value><uncertainty>310</uncertainty></depth>\n"
            "<originUncertainty><horizontalUncertainty>160</horizontalUncertainty>"
            "<preferredDescription>horizontal uncertainty</preferredDescription></originUncertainty>\n"
            "<quality><usedPhaseCount>27</usedPhaseCount><standardError>0.18</standardError>"
            "<azimuthalGap>46</azimuthalGap><minimumDistance>0.0524</minimumDistance></quality>\n"
            "<evaluationMode>manual</evaluationMode>\n"
            "<creationInfo><agencyID>CI</agencyID><creationTime>%s</creationTime></creationInfo>\n"
            "</origin>\n"
            "<magnitude catalog:datasource=\"ci\" publicID=\"quakeml:ci.anss.org/magnitude/%" PRIu64 "/md\">\n"
            "<mag><value>%.2f</value></mag><type>md</type><stationCount>12</stationCount>"
            "<originID>quakeml:ci.anss.org/origin/%" PRIu64 "</originID>\n"
            "</magnitude>\n"
            "<magnitude catalog:datasource=\"ci\" publicID=\"quakeml:ci.anss.org/magnitude/%" PRIu64 "/ml\">\n"
            "<mag><value>%.*f</value><uncertainty>0.17</uncertainty></mag><type>ml</type><stationCount>25</stationCount>"
            "<originID>quakeml:ci.anss.org/origin/%" PRIu64 "</originID>\n"
            "<creationInfo><agencyID>CI</agencyID><creationTime>%s</creationTime></creationInfo>\n"
            "</magnitude>\n"
            "<preferredOriginID>quakeml:ci.anss.org/origin/%" PRIu64 "</preferredOriginID>\n"
            "<preferredMagnitudeID>quakeml:ci.anss.org/magnitude/%" PRIu64 "/ml</preferredMagnitudeID>\n"
            "<type>earthquake</type>\n"
            "<creationInfo><agencyID>ci</agencyID><creationTime>%s</creationTime></creationInfo>\n"
            "</event>\n",
            id, id, id, time, q.longitude, q.latitude, depthMetres, updated, id, q.magnitude + 0.1, id, id,
            q.magnitudeDecimals, q.magnitude, id, updated, id, id, updated);
        // Latitude comes before longitude here, the reverse of the XML. The fixed errors are the
        // same in kilometres, 0.16 and 0.31 for 160 and 310 metres, and the quotes keep the comma
        // in the place name from starting a new column.
        std::fprintf(csv,
                     "%s,%.7f,%.7f,%s,%.*f,ml,27,46,0.0524,0.18,ci,ci%" PRIu64 ",%s,\"Synthetic region, CA\","
                     "earthquake,0.16,0.31,0.17,25,reviewed,ci,ci\n",
                     time, q.latitude, q.longitude, depthKm, q.magnitudeDecimals, q.magnitude, id, updated);
    }
    std::fputs("</eventParameters>\n</q:quakeml>\n", xml);
    // Closing writes out what is still buffered, so a full disk may show up only here; the result
    // therefore decides the exit status.
    const bool failed = std::fclose(xml) != 0 || std::fclose(csv) != 0;
    return failed ? 1 : 0;
}
