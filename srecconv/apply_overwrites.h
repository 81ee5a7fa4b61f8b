// The -w/-e word overwrites.
#pragma once

// Stores every requested word, low byte first, inside the image range taken
// before the first change. A word outside that range prints the range
// message and ends its request. Returns RESULT_OK, or RESULT_FAILED when any
// request failed.
int apply_overwrites();
