// The map options on the viewer's records.
#include "MapChoices.h"

#include "SceneFraming.h"
#include "SharedState.h"

bool startMapLooks(const SharedChoices& choices) {
    if (!choices.platesPath.empty()) {
        if (!loadPlateBoundaries(choices.platesPath.c_str(), sceneArrays.centreX, sceneArrays.centreY,
                                 plateBoundaries))
            return false;
        mapLooks.plates = &plateBoundaries;
    }
    if (choices.fit) fitAtStartUp();
    return true;
}
