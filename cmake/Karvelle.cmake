# Helpers shared by the folders' CMakeLists.

# Game folders also warn on silent float-to-double promotion (replays depend on single precision).
function(karvelle_game_warnings target)
    target_compile_options(${target} PRIVATE -Wdouble-promotion)
endfunction()

# karvelle_test(<name> SOURCES ... LIBS ... [PREFIX p] [SERIAL] [LIVE]): one GoogleTest program, its
# cases registered with CTest (named p<Suite>.<Case> when the same cases are built twice). SERIAL
# cases run alone: whole-program tests type into and read back windows that others would cover.
function(karvelle_test name)
    cmake_parse_arguments(T "SERIAL;LIVE" "PREFIX" "SOURCES;LIBS" ${ARGN})
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    # LIVE: real windows, GL, sound or threads, whose timing differs run to run; `make shake`
    # repeats them.
    set(labels "")
    if(T_LIVE)
        set(labels LABELS live)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # The same drivers on a desktop as headless: software GL for exact pixels, no sound card needed.
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 RUN_SERIAL ${serial} ${labels}
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1")
endfunction()

# karvelle_bench(<name> SOURCES ... LIBS ...): a benchmark program, run by `make bench` only.
function(karvelle_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
