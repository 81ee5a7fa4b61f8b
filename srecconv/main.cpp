/*
 * Hands the command line to srecconv_main and returns its exit status.
 */
#include "driver.h"

int main(int argc, char** argv) { return srecconv_main(argc, argv); }
