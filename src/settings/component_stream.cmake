target_sources(kavro_settings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/component_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/component_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hot_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hot_key_class.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_form_hot_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_writer.cpp
)
