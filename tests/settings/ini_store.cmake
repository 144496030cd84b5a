target_sources(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ini_store_test.cpp)
target_compile_definitions(settings_tests PRIVATE
  KAVRO_INI_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data/ini")
