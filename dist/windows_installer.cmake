# The Windows packages of a mingw-w64 build (included by dist/CMakeLists.txt
# in Windows builds only; the Debian package is made in the other builds):
#
#   cpack -G NSIS   ravelist-VERSION-win64.exe, an installer (Debian's nsis)
#   cpack -G ZIP    ravelist-VERSION-win64.zip, the same files to unpack anywhere
#
# Both hold one tree, installed by the installer into
# "C:\Program Files\Ravelist":
#
#   bin\             ravelist.exe, srecconv.exe, devini.exe, romprep.exe and
#                    any DLL of mingw-w64's runtime they need
#   examples\order\  the example order as the build made it, with its device
#                    INI file, its description and its README.md
#   docs\            messages.md (the messages guide), the device description
#                    and document formats references, the worked example
#   LICENSE.txt      the licence
#
# The installer adds a Start-menu entry for the window (ravelist.exe) and an
# uninstaller, registered with Windows (Add or remove programs); its options
# page offers to put bin\ on the PATH for the command-line tools. A silent
# install (/S) leaves the PATH as it is.
#
# The tree is the install component "windows_package": the packages install
# that component alone, so no rule of the Linux layout reaches them.
set(RAVELIST_PACKAGE_COMPONENT windows_package)

install(TARGETS ravelist srecconv devini romprep RUNTIME DESTINATION bin
  COMPONENT ${RAVELIST_PACKAGE_COMPONENT})

# The programs link the runtime statically (cmake/mingw-w64-x86_64.cmake) and
# then import only Windows' own DLLs. Should a program import a DLL that
# mingw-w64 ships (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll,
# ...), it is installed beside the programs: every DLL found in the folders
# of the compiler's runtime libraries is one of those; the others (not
# found there) are Windows' own.
set(runtime_folders)
foreach(runtime_library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_library}
    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${runtime_path}" AND EXISTS "${runtime_path}")
    file(REAL_PATH "${runtime_path}" runtime_path)
    get_filename_component(runtime_folder "${runtime_path}" DIRECTORY)
    list(APPEND runtime_folders "${runtime_folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES runtime_folders)
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:ravelist>\" \"$<TARGET_FILE:srecconv>\"
                \"$<TARGET_FILE:devini>\" \"$<TARGET_FILE:romprep>\"
    DIRECTORIES ${runtime_folders}
    RESOLVED_DEPENDENCIES_VAR runtime_dlls
    UNRESOLVED_DEPENDENCIES_VAR windows_dlls)
  if(runtime_dlls)
    file(INSTALL \${runtime_dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\")
  endif()
  " COMPONENT ${RAVELIST_PACKAGE_COMPONENT})

# The example order as the build makes it (tools/devini/CMakeLists.txt): its
# device INI file is built by devini from the description, which here means
# devini.exe, run under Wine.
if(CMAKE_CROSSCOMPILING)
  find_program(RAVELIST_WINE_LOADER NAMES wine64 wine PATHS /usr/lib/wine)
  if(RAVELIST_WINE_LOADER)
    # A Wine prefix of the build's own, which keeps the build off the user's.
    set_property(TARGET devini PROPERTY CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${RAVELIST_WINE_LOADER})
  else()
    message(STATUS "Wine not found: the example order's device INI file cannot be built, nor the packages")
  endif()
endif()
install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/order/ DESTINATION examples/order
  COMPONENT ${RAVELIST_PACKAGE_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/examples/order/device.desc ${PROJECT_SOURCE_DIR}/examples/README.md
  DESTINATION examples/order COMPONENT ${RAVELIST_PACKAGE_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/docs/messages.md ${PROJECT_SOURCE_DIR}/docs/device-description.md
  ${PROJECT_SOURCE_DIR}/docs/document-formats.md ${PROJECT_SOURCE_DIR}/docs/worked-example.md DESTINATION docs
  COMPONENT ${RAVELIST_PACKAGE_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
  COMPONENT ${RAVELIST_PACKAGE_COMPONENT})

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME ravelist)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ravelist developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check, pack and unpack the data files of mask-ROM orders")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ravelist)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# One tree, one component of the install rules, no component pages.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${RAVELIST_PACKAGE_COMPONENT};/")

# The installer: a 64-bit one (NSIS's amd64 stubs), so it runs where only
# 64-bit programs run and writes to the 64-bit registry and Program Files.
# (CPACK_NSIS_DEFINES is the generator's line for the head of the script,
# before any data is compressed, where NSIS takes the target; a monolithic
# installer leaves it to the project.)
set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Ravelist)
set(CPACK_NSIS_DISPLAY_NAME "Ravelist ${PROJECT_VERSION}")
# The Start-menu entry "Ravelist" opens the window; the shortcuts and the
# PATH entry point into bin\.
set(CPACK_PACKAGE_EXECUTABLES ravelist Ravelist)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_MODIFY_PATH ON)
# ravelist.exe writes its settings file beside itself when it may write
# there; the uninstaller removes that file with the programs, so that no
# folder of ours is left behind.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Delete \\\"$INSTDIR\\\\bin\\\\ravelist.ini\\\"")
if(RAVELIST_GUI)
  # The program's icon, drawn by the build (gui/win32/), for the installer
  # and for the entry in Add or remove programs.
  set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/gui/win32/icons/app.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/gui/win32/icons/app.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\ravelist.exe")
endif()

include(CPack)
