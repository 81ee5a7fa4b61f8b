// Reading the input file into the memory image.
#pragma once

// Reads the S-records of g_conv.input_name: stores the data of S1 to S3
// records in g_image and keeps the last line of every record type. Returns
// RESULT_OK, or RESULT_FAILED after printing its message.
int read_input();

// Characters read at most per line read; a longer line is read in pieces.
inline constexpr int INPUT_READ_CHARS = 255;
