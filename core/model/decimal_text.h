#pragma once
// Decimal text as the device INI file, the documents and the properties
// file carry it, read the way the C library's text-to-integer conversion
// reads it.

#include <cstddef>
#include <string>

// From `from` on: leading white space, an optional sign, then digits up to
// the first other character; no digits give 0. Values beyond the int range
// are held at its ends instead of overflowing.
int DecimalTextValue(const std::string& text, std::size_t from = 0);
