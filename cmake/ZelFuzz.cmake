# libFuzzer targets: fuzz/<target>.cpp becomes the executable <target>. Each takes
# one input exactly as the system would receive it, so a saved input replays by
# passing its file. fuzz/corpus/<target>/ holds the seed corpus that CTest replays.

if(NOT ZEL_FUZZ)
    return()
endif()

file(GLOB ZEL_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(source IN LISTS ZEL_FUZZ_SOURCES)
    get_filename_component(target ${source} NAME_WE)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE zel_core)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
    if(ZEL_BUILD_TESTS AND IS_DIRECTORY ${corpus})
        add_test(NAME ${target}.replay COMMAND ${target} -runs=0 ${corpus})
        set_tests_properties(${target}.replay PROPERTIES LABELS fuzz TIMEOUT 600)
    endif()
endforeach()
