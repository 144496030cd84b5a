target_sources(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/registry_store_test.cpp)
