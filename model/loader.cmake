# The device INI loader and the readable device description.
target_sources(ravelist_core PRIVATE
  device_ini.cpp
  device_ini_load.cpp
  device_describe.cpp
  device_description_parse.cpp
  device_ini_format.cpp)
