// Writing the output file from the memory image.
#pragma once

// Writes g_conv.output_name: the saved S0 line, the image as data records of
// one type and length, and the termination record matching that type.
// Returns RESULT_OK, or RESULT_FAILED after printing its message.
int write_output();

// Data bytes per output record of the given type: the -l value, else the
// longest input record, else 16; never more than a readable line holds.
int output_record_length(int type);
