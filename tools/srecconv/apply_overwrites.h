// The -w/-e word overwrites.
#pragma once

// Stores every requested word, low byte first, inside the image range taken
// before the first change. A word outside that range prints the range
// message and ends its request. A word whose high byte the image cannot
// take (past the pad-to address, above 0xFFFFFF) keeps its low byte and
// warns. Returns RESULT_OK, or RESULT_FAILED when any request failed.
int apply_overwrites();
