target_sources(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reg_filer_test.cpp)
