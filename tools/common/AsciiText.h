// Text as the tools compare it: names, types, headers and service answers are ASCII
// keywords, whatever the bytes around them.
#pragma once

#include <string>

// text with A to Z lowered to a to z and every other byte as it was (what std::tolower
// does in the C locale the tools run in, without its call per byte).
std::string asciiLowered(std::string text);
