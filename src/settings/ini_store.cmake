target_sources(kavro_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ini_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_text.cpp
)
