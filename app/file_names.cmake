target_sources(ravelist_core PRIVATE file_names.cpp)
