ravelist_add_test(platform_tests
  text_input_file_test.cpp
  raw_output_file_test.cpp
  path_rules_test.cpp
  file_system_test.cpp
  memory_volume_test.cpp)
