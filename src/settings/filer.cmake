target_sources(kavro_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/integer_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_compare.cpp
)
