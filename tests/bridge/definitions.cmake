# Tests of the definition tables, languages, skins and the shipped data files.
# Included from tests/bridge/CMakeLists.txt.
foreach(name tst_bridge_definitions tst_bridge_languages tst_bridge_skins tst_shipped_data)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp
                 ${CMAKE_SOURCE_DIR}/tests/common/work_dir.h)
  target_link_libraries(${name} PRIVATE r5bridge r5hid r5sim Qt6::Test)
  target_compile_definitions(${name} PRIVATE R5_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  r5_add_test(${name})
endforeach()
