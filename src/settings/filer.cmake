target_sources(kavro_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/component_owner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_color_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hex_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_filer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reg_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_back_ends.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_compare.cpp
)
