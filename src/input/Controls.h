// The main window's keyboard, special-key and mouse handlers; they change state only.
#pragma once

// GLUT keyboard callback: key is the character code; x, y (window pixels) are not used.
void onKey(unsigned char key, int x, int y);
// GLUT special-key callback: arrow keys pan, Home restores the start-up view.
void onSpecialKey(int key, int x, int y);
// GLUT mouse callback: a left-button press sets the drag anchor.
void onMouseButton(int button, int state, int x, int y);
// GLUT motion callback (any button held): turns the main view by the movement since the anchor.
void onMouseDrag(int x, int y);
