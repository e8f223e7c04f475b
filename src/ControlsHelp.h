// The list ? shows over the main window: every control and the values it acts on now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SectionState.h"
#include "SharedState.h"

// One line a control (its keys or buttons, what it does, its value now where it
// has one), then the looks the command line asked for.
// windowDays is the length of the window P and the date entry open.
std::vector<std::string> controlsListLines(const ViewSettings& view, const TimeWindow& window, int32_t stepDays,
                                           int32_t windowDays, const SceneLooks& looks, const ViewerSection& section);
