target_sources(kavro_settings PRIVATE ${CMAKE_CURRENT_LIST_DIR}/config_home.cpp)
