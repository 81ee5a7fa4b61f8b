// Writing the output file from the memory image.
#pragma once

// The data record type written: -s, else the highest type read.
int output_data_type();

// Whether every address of the range written fits the data record type
// written: S1 records hold 16-bit addresses, and data at 0x10000 or above
// would land at another address. Returns RESULT_OK, or RESULT_FAILED after
// printing its message. Run it before write_output, which writes the
// addresses cut to the type's width.
int check_output_addresses();

// Whether the output file is another file than the input, by identity after
// links: the same file by another name, through a symbolic or a hard link, is
// refused, since writing it would destroy what is being converted. Returns
// RESULT_OK, or RESULT_FAILED after printing its message. Run it before
// reading the input, so that a refusal has read and written nothing.
int check_output_is_not_input();

// Writes g_conv.output_name: the saved S0 line, the image as data records of
// one type and length, and the termination record matching that type.
// Returns RESULT_OK, or RESULT_FAILED after printing its message.
int write_output();

// Data bytes per output record of the given type: the -l value, else the
// longest input record, else 16; never more than a readable line holds.
int output_record_length(int type);
