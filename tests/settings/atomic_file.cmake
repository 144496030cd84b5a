target_sources(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cpp)
