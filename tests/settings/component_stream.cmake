target_sources(settings_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/component_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_stream_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hot_key_test.cpp
)
