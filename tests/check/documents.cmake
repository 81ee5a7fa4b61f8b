ravelist_add_test(document_checker_tests
  document_reader_test.cpp
  document_option_test.cpp
  document_segment_test.cpp
  document_header_test.cpp
  document_robustness_test.cpp)
