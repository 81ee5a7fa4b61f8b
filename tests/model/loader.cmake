# The device INI loader, the readable description and the devini tool.
ravelist_add_test(model_tests
  hex_text_test.cpp
  decimal_text_test.cpp
  device_ini_lines_test.cpp
  device_ini_load_test.cpp
  device_ini_reload_test.cpp
  device_description_test.cpp
  device_ini_robustness_test.cpp
  devini_tool_test.cpp
  example_order_test.cpp)
target_compile_definitions(model_tests PRIVATE
  DEVINI_EXE="$<TARGET_FILE:devini>"
  RAVELIST_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(model_tests devini)
