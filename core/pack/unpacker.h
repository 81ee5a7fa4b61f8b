#pragma once
// Unpacking: reads a packed file through the device model's output-file
// list and recreates each data file, checking every block again.

class CUnpacker {
public:
    virtual ~CUnpacker() = default;
    // 1 when every output file has been produced under its final name, 0
    // after a failure that has been reported.
    int UnpackDataFile();
};
