#pragma once
// Whether the window can be shown at all, asked before the toolkit starts:
// on a host without a display it would abort the process.

#include <string>

// Empty when a display (or a platform that needs none, such as the
// offscreen one) is there; otherwise the reason, for one line of error.
std::string DisplayProblem();
