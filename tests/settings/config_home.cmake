target_sources(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/config_home_test.cpp)
