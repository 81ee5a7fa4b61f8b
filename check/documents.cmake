target_sources(ravelist_core PRIVATE document_reader.cpp option_checker.cpp segment_checker.cpp document_header.cpp trailing_records.cpp)
