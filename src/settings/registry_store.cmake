target_sources(kavro_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/registry_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_text.cpp
)
