# nursery_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1])
# One GoogleTest executable whose cases are registered with CTest one by one.
function(nursery_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main nursery_warnings)
  target_compile_definitions(${name} PRIVATE
    NURSERY_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NURSERY_BINARY_DIR="${CMAKE_BINARY_DIR}"
    NURSERY_ASSET_DIR="${NURSERY_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
