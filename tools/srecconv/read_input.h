// Reading the input file into the memory image.
#pragma once

// Reads the S-records of g_conv.input_name: stores the data of S1 to S3
// records in g_image, notes the data the pad-to address cuts off (g_pad_cut)
// and the bytes later records change (g_overlap), and keeps the last line of
// every record type. Data that cannot be placed
// (above 0xFFFFFF) and records after a 0x1A that ends the reading fail the
// read. Returns RESULT_OK, or RESULT_FAILED after printing its message.
int read_input();

// Characters read at most per line read; a longer line is read in pieces.
inline constexpr int INPUT_READ_CHARS = 255;
