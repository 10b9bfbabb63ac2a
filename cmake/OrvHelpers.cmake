# Shared build settings and helpers for libraries, tests, fuzz targets and benchmarks.

add_library(orv_build_flags INTERFACE)
# Two-phase creation overloads init(args...) beside the virtual init() of nodes and scenes, so
# hiding an overloaded virtual is the normal pattern here, not a slip (overrides say `override`).
target_compile_options(orv_build_flags INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-overloaded-virtual
  -ffp-contract=off)
if(ORV_WERROR)
  target_compile_options(orv_build_flags INTERFACE -Werror)
endif()

if(ORV_SANITIZE)
  set(ORV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${ORV_SANITIZER_FLAGS})
  add_link_options(${ORV_SANITIZER_FLAGS})
endif()
if(ORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORV_FUZZ needs clang")
  endif()
  # Coverage instrumentation everywhere, so the fuzz targets see into the libraries.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Environment every test runs with. The JVM uses SIGSEGV itself, so ASan leaves it alone. The HTTP
# client contacts loopback hosts only.
set(ORV_TEST_ENV
  "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "ORV_HTTP_LOOPBACK_ONLY=1")

# orv_glob_library(<name> <STATIC|SHARED> DIRS <dir>...): a library of every .cpp below the dirs.
function(orv_glob_library name kind)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} ${kind} ${sources})
  target_link_libraries(${name} PRIVATE orv_build_flags)
endfunction()

# orv_add_gtest(<name> [DIR <dir>] [SOURCES ...] LIBS ... [LABELS ...]): one GoogleTest binary registered
# with CTest; its tests carry the labels (ctest -L <label> runs just them).
function(orv_add_gtest name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_DIR)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    list(APPEND sources ${found})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orv_build_flags ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES ORV_TEST_LABELS "${ARG_LABELS}")
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${ORV_TEST_ENV};${ARG_ENV}" TIMEOUT 120 ${labels})
endfunction()

# orv_add_fuzzer(<name> SOURCES ... LIBS ... [SEEDS_COMMAND cmd args...])
# With ORV_FUZZ a libFuzzer binary runs for ORV_FUZZ_SECONDS under ctest, from the seeds.
# Without it the same target is built with a small driver that replays the seeds once.
# SEEDS_COMMAND is run at build time with the seed directory as its last argument.
function(orv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS_COMMAND" ${ARGN})
  set(seeds ${CMAKE_CURRENT_BINARY_DIR}/${name}_seeds)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  if(ORV_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE orv_build_flags ${ARG_LIBS})
  if(ARG_SEEDS_COMMAND)
    # The program and any existing files among its arguments; other arguments are options.
    list(GET ARG_SEEDS_COMMAND 0 seeds_depends)
    foreach(arg IN LISTS ARG_SEEDS_COMMAND)
      if(IS_ABSOLUTE "${arg}" AND EXISTS "${arg}" AND NOT IS_DIRECTORY "${arg}")
        list(APPEND seeds_depends ${arg})
      endif()
    endforeach()
    add_custom_command(OUTPUT ${seeds}/.stamp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
      COMMAND ${ARG_SEEDS_COMMAND} ${seeds}
      COMMAND ${CMAKE_COMMAND} -E touch ${seeds}/.stamp
      DEPENDS ${seeds_depends}
      COMMENT "Writing seeds for ${name}")
  else()
    add_custom_command(OUTPUT ${seeds}/.stamp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
      COMMAND ${CMAKE_COMMAND} -E touch ${seeds}/.stamp)
  endif()
  add_custom_target(${name}_seeds ALL DEPENDS ${seeds}/.stamp)
  add_dependencies(${name} ${name}_seeds)
  if(ORV_FUZZ)
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env ${ORV_TEST_ENV}
              ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${seeds} -DCORPUS=${corpus}
              -DSECONDS=${ORV_FUZZ_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/run_fuzzer.cmake)
  else()
    add_test(NAME fuzz.${name} COMMAND $<TARGET_FILE:${name}> ${seeds})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300 ENVIRONMENT "${ORV_TEST_ENV}")
endfunction()

# orv_add_benchmark(<name> SOURCES ... LIBS ...): Google Benchmark binary, built but not run by CI.
function(orv_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orv_build_flags ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every immediate subdirectory of the current source dir that has a CMakeLists.txt.
function(orv_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
