#include "driver.h"

#ifdef _WIN32
#include "windows_arguments.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // An argument that the ANSI code page cannot hold exactly would name
  // another file: refused with its message, status 1.
  if (!arguments_fit_ansi()) return 1;
#endif
  return srecconv_main(argc, argv);
}
