// The viewer's fit of the whole scene (--fit at start-up, the f key): the main view and
// the three fixed views framed around every coast point, quake and city, with a depth
// exaggeration made for the scene's size.
#pragma once

// Fits viewSettings (zoom, pan, depth scale and the crosses' size, which keeps them as large
// on screen as at start-up; the turns stay) and fixedViewFrames to
// sceneArrays, and makes A, Z, X and S step in proportion from then on.
void fitViewsToScene();

// --fit at start-up, once the scene is loaded: fitViewsToScene, and the fitted view
// becomes the one Home restores.
void fitAtStartUp();
