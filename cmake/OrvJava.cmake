# Java classes for the tests that run a VM: compiled by javac at build time from tests/java/.

set(ORV_JAVA_DIR ${PROJECT_SOURCE_DIR}/tests/java)
set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 --release 17 -Xlint:all -Werror)

# orv_add_test_jar(<target> DIRS <folder below tests/java>...): one jar of every .java file in the
# folders, plus the shared helpers of tests/java/common. The jar's path is the target's JAR_FILE.
function(orv_add_test_jar target)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS ITEMS common)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ORV_JAVA_DIR}/${dir}/*.java)
    list(APPEND sources ${found})
  endforeach()
  add_jar(${target} SOURCES ${sources} OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/java)
endfunction()

# orv_link_test_jvm(<test target> JAR <jar target> LIBRARY <shared library target>): the test binary
# starts its VM on the jar and has Java load the library, which the binary links too (one copy of
# every singleton). TEST_CLASSPATH and TEST_LIBRARY name them for the test code. Its tests carry the
# label "jvm" (given to orv_add_gtest), so `ctest -L jvm` runs every test that starts a VM, and the
# binary is listed in the global property ORV_JVM_TESTS for the README's check.
function(orv_link_test_jvm test)
  cmake_parse_arguments(ARG "" "JAR;LIBRARY" "" ${ARGN})
  get_target_property(labels ${test} ORV_TEST_LABELS)
  if(NOT "jvm" IN_LIST labels)
    message(FATAL_ERROR "${test} starts a Java VM: give it LABELS jvm in orv_add_gtest")
  endif()
  set_property(GLOBAL APPEND PROPERTY ORV_JVM_TESTS ${test})
  get_target_property(jar ${ARG_JAR} JAR_FILE)
  add_dependencies(${test} ${ARG_JAR})
  # Exported, so the library's references to anything the binary also holds (inline functions'
  # statics, say) bind to one copy.
  set_target_properties(${test} PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(${test} PRIVATE
    TEST_CLASSPATH="${jar}" TEST_LIBRARY="$<TARGET_FILE:${ARG_LIBRARY}>")
endfunction()
