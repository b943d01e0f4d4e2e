# Settings every target of ours gets, kept per target rather than global.
function(quintarel_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # -Woverloaded-virtual: a method that hides a base's of the same name;
  # -Wshadow: a name that hides another in scope; -Wnon-virtual-dtor: a
  # class with virtual methods that cannot be deleted through its base.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Woverloaded-virtual -Wshadow -Wnon-virtual-dtor)
  if(QUINTAREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quintarel_add_library(NAME SOURCES ... [LINKS ...] [INCLUDES ...]
#                       [TESTS ... [TEST_LIBS ...] [TEST_LABELS ...] [TEST_ENV ...]])
# One library of ours, quintarel_NAME with the alias quintarel::NAME. Its folder
# (and any INCLUDES) is its public include path, and it passes on only the
# libraries it links, so an include of a library it does not link fails to build.
# TESTS, when given, are the sources of its GoogleTest executable NAME_tests
# (TEST_ENV: the environment its tests run in).
function(quintarel_add_library NAME)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS;INCLUDES;TESTS;TEST_LIBS;TEST_LABELS;TEST_ENV" ${ARGN})
  add_library(quintarel_${NAME} STATIC ${L_SOURCES})
  add_library(quintarel::${NAME} ALIAS quintarel_${NAME})
  target_include_directories(quintarel_${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${L_INCLUDES})
  target_link_libraries(quintarel_${NAME} PUBLIC ${L_LINKS})
  quintarel_target_settings(quintarel_${NAME})
  if(L_TESTS AND QUINTAREL_BUILD_TESTS)
    if(NOT L_TEST_LABELS)
      set(L_TEST_LABELS core)
    endif()
    quintarel_add_test(NAME ${NAME}_tests LABELS ${L_TEST_LABELS} SOURCES ${L_TESTS}
      LIBS quintarel::${NAME} ${L_TEST_LIBS} ENV ${L_TEST_ENV})
  endif()
endfunction()

# quintarel_add_window_module(NAME SOURCES ... LINKS ... [TESTS ... [TEST_LIBS ...]])
# One window module, made as quintarel_add_library() makes a library (alias
# quintarel::NAME, its folder as include path, warnings), with Qt's moc. It is
# apart from its program so that tests and the benchmark can make the window.
# TESTS, when given, are the sources of NAME_tests, run offscreen with the
# window test support (label window).
function(quintarel_add_window_module NAME)
  cmake_parse_arguments(M "" "" "SOURCES;LINKS;TESTS;TEST_LIBS" ${ARGN})
  quintarel_add_library(${NAME} SOURCES ${M_SOURCES} LINKS ${M_LINKS})
  set_target_properties(quintarel_${NAME} PROPERTIES AUTOMOC ON)
  if(M_TESTS AND QUINTAREL_BUILD_TESTS)
    quintarel_add_test(NAME ${NAME}_tests LABELS window SOURCES ${M_TESTS}
      LIBS quintarel::${NAME} quintarel::window_test_support Qt6::Test ${M_TEST_LIBS}
      ENV QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()

# quintarel_add_window(NAME program ICON name LIBS ...)
# One window program: main.cpp of the calling folder, linked to its window
# module, with packaging/icons/ICON.png as its window icon (:/program-icon.png).
function(quintarel_add_window)
  cmake_parse_arguments(W "" "NAME;ICON" "LIBS" ${ARGN})
  add_executable(${W_NAME} main.cpp)
  target_link_libraries(${W_NAME} PRIVATE ${W_LIBS})
  quintarel_target_settings(${W_NAME})
  set(icon ${PROJECT_SOURCE_DIR}/packaging/icons/${W_ICON}.png)
  set_source_files_properties(${icon} PROPERTIES QT_RESOURCE_ALIAS program-icon.png)
  qt_add_resources(${W_NAME} program_icon PREFIX / FILES ${icon})
  install(TARGETS ${W_NAME} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# quintarel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One GoogleTest executable, registered with CTest test by test.
# For Windows, the sources listed in cmake/QuintarelPosixOnlyTests.cmake are
# left out; a program left with no test source of its own is not made.
function(quintarel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(WIN32)
    set(kept)
    foreach(source ${T_SOURCES})
      get_filename_component(full ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${full})
      if(NOT relative IN_LIST QUINTAREL_POSIX_ONLY_TESTS)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(tests_kept ${kept})
    list(FILTER tests_kept INCLUDE REGEX "_test\\.cpp$")
    if(NOT tests_kept)
      return()
    endif()
    set(T_SOURCES ${kept})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  quintarel_target_settings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) each start is dear: one CTest test a program.
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENV}")
  else()
    include(GoogleTest)
    gtest_discover_tests(${T_NAME}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENV}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# quintarel_add_benchmark(NAME name SOURCES ... LIBS ...)
# Built by `make bench` (target benchmarks), not by the default build.
function(quintarel_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  quintarel_target_settings(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${B_NAME})
endfunction()
