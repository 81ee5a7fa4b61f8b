# The hardening that Debian's dpkg-buildflags gives, for the optimised
# builds on Linux: stack protection of functions with local arrays or
# address-taken locals, checked variants of the C library's string and
# memory functions where sizes are known at compile time, read-only
# relocations resolved at start-up, and position-independent programs.
#
# Left out: Debug builds (fortification needs the optimiser), the sanitizer
# and fuzzing builds (their instrumentation replaces these checks and must
# see the plain library calls), and other hosts (-z relro and -z now are ELF
# linker options; mingw-w64 would need its stack-protector library linked
# into every .exe).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR RAVELIST_SANITIZE OR RAVELIST_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_problem LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(WARNING "Programs are not linked position-independent: ${pie_problem}")
endif()

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
# A compiler that defines its own level of _FORTIFY_SOURCE would warn of
# the redefinition; this build asks for level 2 whatever the default.
add_compile_options($<${optimised}:-fstack-protector-strong> $<${optimised}:-U_FORTIFY_SOURCE>
  $<${optimised}:-D_FORTIFY_SOURCE=2>)
add_link_options($<${optimised}:-Wl,-z,relro,-z,now>)
