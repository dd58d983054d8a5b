# zel_core holds the whole system except main. JUCE's module sources are linked
# PRIVATE so they compile once, here; their definitions and include folders are
# re-exported so the app, tests, bench and fuzzers see the same JUCE configuration.

set(ZEL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    juce_cryptography juce_opengl juce_osc)

file(GLOB_RECURSE ZEL_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(FILTER ZEL_CORE_SOURCES EXCLUDE REGEX "/src/app/Main\\.cpp$")

add_library(zel_core STATIC ${ZEL_CORE_SOURCES})
target_include_directories(zel_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

set(ZEL_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    # Failed jasserts are logged in every build type, so tests can require that none fired.
    JUCE_LOG_ASSERTIONS=1
    JUCE_APPLICATION_NAME_STRING="ZEL"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}"
    ZEL_VERSION_STRING="${PROJECT_VERSION}")
target_compile_definitions(zel_core PUBLIC ${ZEL_JUCE_DEFINITIONS})

foreach(module IN LISTS ZEL_JUCE_MODULES)
    target_link_libraries(zel_core PRIVATE juce::${module})
    target_compile_definitions(zel_core INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(zel_core INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()

target_link_libraries(zel_core
    PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags
    PUBLIC zel_resources PkgConfig::ZEL_SYSTEM_LIBS PkgConfig::ZEL_LIBUSB PkgConfig::ZEL_ALSA
           Threads::Threads ${CMAKE_DL_LIBS})

# Our own code gets warnings; JUCE's module sources do not need ours.
set_source_files_properties(${ZEL_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-Wno-unused-parameter")
