target_sources(ravelist_core PRIVATE rom_record.cpp srecord_checker.cpp intel_hex_checker.cpp)
