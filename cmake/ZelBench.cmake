# zel_bench: Google Benchmark over the library; figures are read from its output, never asserted.

if(NOT ZEL_BUILD_BENCH)
    return()
endif()

file(GLOB ZEL_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(ZEL_BENCH_SOURCES)
    add_executable(zel_bench ${ZEL_BENCH_SOURCES})
    target_link_libraries(zel_bench PRIVATE zel_core benchmark::benchmark)
    target_include_directories(zel_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
