// tremvis: load a landscape, a catalogue and a city list, then show them in four views.
#include "Startup.h"
#include "Windows.h"

int main(int argc, char** argv) {
    SceneStore store;
    if (!startUp(argc, argv, store)) return -1;
    setUpWindows(argc, argv);
    shutDown();
    return 0;
}
