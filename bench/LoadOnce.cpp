// Loads three scene files once and exits: the subject of instruction counts under callgrind.
#include <cstdio>

#include "scene/SceneStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tremvis-load-once landscape.txt quakes.txt cities.txt\n");
        return 2;
    }
    SceneStore store;
    if (!store.load(argv[1], argv[2], argv[3])) return 1;
    std::printf("%d quakes\n", store.quakeCount());
    return 0;
}
