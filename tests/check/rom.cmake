ravelist_add_test(rom_checker_tests
  rom_record_test.cpp
  rom_fixture_test.cpp
  rom_generated_test.cpp
  rom_robustness_test.cpp)
