# One GoogleTest runner per area (tests/<area>/), each with the shared main in
# tests/support and a CTest label named after the area.

if(NOT ZEL_BUILD_TESTS)
    return()
endif()

enable_testing()

file(GLOB ZEL_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
# The support's own tests make a runner of their own, below.
list(FILTER ZEL_TEST_SUPPORT_SOURCES EXCLUDE REGEX "Test\\.cpp$")
add_library(zel_test_support STATIC ${ZEL_TEST_SUPPORT_SOURCES})
target_include_directories(zel_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zel_test_support PUBLIC zel_core GTest::gtest GTest::gmock PkgConfig::ZEL_X11)
# View tests render their PNGs here, for probing and for a look by eye.
target_compile_definitions(zel_test_support PRIVATE ZEL_SNAPSHOT_DIR="${CMAKE_BINARY_DIR}/snapshots")

file(GLOB ZEL_TEST_AREAS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/*)
set(ZEL_DESKTOP_SESSION ${CMAKE_SOURCE_DIR}/tests/desktop/desktop-session.sh)
set(ZEL_DESKTOP_PROBE ${CMAKE_BINARY_DIR}/zel_desktop_probe)

# Cases that move the display's focus, or the keyboard focus inside a window, need the display's
# focus, which any other test process on the shared display may take at any moment, however often
# the case tries again on a busy machine: each runs on a bare private display of its own (no window
# manager, no notification area).
set(ZEL_OWN_DISPLAY_TESTS_presets SavePageTest.KeyboardWalksNameSaveExportAndEscapeLeavesTheFieldForSave
    PresetBoxKeysTest.OnceABoxOverAPageHasClosedEscapeLeavesThePage)
set(ZEL_OWN_DISPLAY_TESTS_shell LinuxShellPlatform.IsInFrontExactlyWhileOneOfItsWindowsHasTheKeyboardFocus)
set(ZEL_OWN_DISPLAY_TESTS_widgets WidgetTest.BehindAnotherProgramTheFocusManagerWaitsWithoutPolling
    FaderTest.EveryCtrlDigitTypedOnTheKeyboardMovesTheFocusedFader
    WidgetTest.OneOfOurWindowsBecomingActivePlacesTheFocusThatWaited)
foreach(area IN LISTS ZEL_TEST_AREAS)
    if(area STREQUAL "support" OR area STREQUAL "desktop" OR NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${area})
        continue()
    endif()
    file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp)
    if(NOT area_sources)
        continue()
    endif()
    set(runner zel_tests_${area})
    add_executable(${runner} ${area_sources})
    target_link_libraries(${runner} PRIVATE zel_test_support)
    target_compile_definitions(${runner} PRIVATE ZEL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/${area}/data")
    set(own_display_tests ${ZEL_OWN_DISPLAY_TESTS_${area}})
    set(shared_display_filter "*")
    if(own_display_tests)
        list(JOIN own_display_tests ":" own_display_filter)
        set(shared_display_filter "-${own_display_filter}")
    endif()
    gtest_discover_tests(${runner}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER ${shared_display_filter}
        PROPERTIES LABELS ${area} TIMEOUT 300
        ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1")
    foreach(test_name IN LISTS own_display_tests)
        add_test(NAME ${test_name}
            COMMAND bash ${ZEL_DESKTOP_SESSION} --wm none --no-tray -- $<TARGET_FILE:${runner}> --gtest_filter=${test_name})
        set_tests_properties(${test_name} PROPERTIES LABELS ${area} TIMEOUT 300
            ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
    endforeach()
endforeach()

# Preloaded where a case makes one library's threads start late, as on a heavily loaded machine.
# Without the sanitizers: their runtime would have to come before it in the program.
add_library(zel_late_library_threads MODULE ${CMAKE_SOURCE_DIR}/tests/support/preload/LateLibraryThreads.cpp)
set_target_properties(zel_late_library_threads PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "" PREFIX "")
target_link_libraries(zel_late_library_threads PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(zel_tests_audio zel_late_library_threads)
target_compile_definitions(zel_tests_audio PRIVATE
    ZEL_LATE_THREADS_PRELOAD="$<TARGET_FILE:zel_late_library_threads>")

# What the tests stand on: signals only for processes of their own, in C++ and in the scripts.
file(GLOB ZEL_TEST_SUPPORT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*Test.cpp)
add_executable(zel_tests_support ${ZEL_TEST_SUPPORT_TESTS})
target_link_libraries(zel_tests_support PRIVATE zel_test_support)
gtest_discover_tests(zel_tests_support
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS support TIMEOUT 300)
add_test(NAME support.own-processes COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/own-processes-test.sh)
set_tests_properties(support.own-processes PROPERTIES LABELS support TIMEOUT 300 SKIP_RETURN_CODE 77)
# The X tools of the scripts given an empty window id, and a server that stops answering.
add_test(NAME support.x-tools COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/x-tools-test.sh)
set_tests_properties(support.x-tools PROPERTIES LABELS support TIMEOUT 300 SKIP_RETURN_CODE 77)

# Shell checks outside GoogleTest: the desktop entry as installed, and the application itself
# started twice (second launches hand over, quit requests end it cleanly).
find_program(ZEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT ZEL_DESKTOP_FILE_VALIDATE)
    # Left to fail at test time: scripts/common.sh installs desktop-file-utils.
    set(ZEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
endif()
add_test(NAME shell.desktop-entry
    COMMAND ${ZEL_DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/packaging/desktop/zel.desktop)
add_test(NAME shell.single-instance
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/single-instance.sh $<TARGET_FILE:zel_app>)
# Started with no X server behind DISPLAY: one line and exit status 1, while a later launch still
# hands over to a running instance.
add_test(NAME shell.no-display
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/no-display.sh $<TARGET_FILE:zel_app>)
# The state file saved shortly after a change, so that a kill loses nothing, and left alone at rest.
add_test(NAME shell.state-autosave
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/state-autosave.sh $<TARGET_FILE:zel_app>)
# The state folder full or read-only under the program: the failure said once, the save tried again
# until it lands, and a quit without it saved no success.
add_test(NAME shell.state-save-failure
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/state-save-failure.sh $<TARGET_FILE:zel_app>)
# A peer on loopback flooding the program with requests holds off neither a quit nor an unplug, nor
# the answers to another peer.
add_test(NAME shell.request-flood
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/request-flood.sh $<TARGET_FILE:zel_app>)
# Started with its talkback page open on a loaded machine without a JACK server: no JACK client is
# asked for, the program runs on and says once that JACK audio is unavailable.
add_test(NAME shell.audio-without-jack
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/shell/audio-without-jack.sh $<TARGET_FILE:zel_app>
            $<TARGET_FILE:zel_late_library_threads>)
set_tests_properties(shell.desktop-entry shell.single-instance shell.no-display shell.state-autosave
    shell.state-save-failure shell.request-flood shell.audio-without-jack PROPERTIES LABELS shell TIMEOUT 300)
set_tests_properties(shell.single-instance shell.no-display shell.state-autosave shell.state-save-failure
    shell.request-flood shell.audio-without-jack PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1")

# One minute of bench/soak.sh on this build's program: OSC traffic from a loopback controller,
# hand-overs and a style switch, with leaks checked at the program's exit. The longer soaks are
# benchmarks; this one reuses the program built above and costs about a minute and a half.
add_test(NAME soak.smoke COMMAND bash ${CMAKE_SOURCE_DIR}/bench/soak.sh --app $<TARGET_FILE:zel_app> 1)
set_tests_properties(soak.smoke PROPERTIES LABELS soak TIMEOUT 600 ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1")
# What the soak's controller counts as the answer to "get", alone and against a stand-in application
# on loopback that echoes every "set" and answers "get" fully, partly or not at all.
add_test(NAME soak.client COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/bench/soak_client_test.py)
set_tests_properties(soak.client PROPERTIES LABELS soak TIMEOUT 120)

# The launch-agent template as installed, where the writer looks for it.
add_test(NAME update.launch-agent-template
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/update/installed-template.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(update.launch-agent-template PROPERTIES LABELS update TIMEOUT 300)

# Tests that see a real desktop: each runs on a private X display of its own with a window manager and
# a notification area from Debian (tests/desktop/desktop-session.sh: openbox and trayer unless a case
# starts others), so they run side by side and leave the bare display of the other tests alone. The session script waits for the
# notification area through zel_desktop_probe.
pkg_check_modules(ZEL_XTST REQUIRED IMPORTED_TARGET xtst)
add_executable(zel_desktop_probe ${CMAKE_SOURCE_DIR}/tests/desktop/probe/DesktopProbe.cpp)
target_link_libraries(zel_desktop_probe PRIVATE PkgConfig::ZEL_X11)
set_target_properties(zel_desktop_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB ZEL_DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/desktop/*.cpp)
add_executable(zel_tests_desktop ${ZEL_DESKTOP_TEST_SOURCES})
target_link_libraries(zel_tests_desktop PRIVATE zel_test_support PkgConfig::ZEL_XTST)
add_dependencies(zel_tests_desktop zel_desktop_probe zel_app)
# Every case (and the listing of the cases) runs through the session script, on a desktop of its own.
set_target_properties(zel_tests_desktop PROPERTIES
    CROSSCOMPILING_EMULATOR "env;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE};bash;${ZEL_DESKTOP_SESSION};--")
gtest_discover_tests(zel_tests_desktop
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS desktop TIMEOUT 600
    ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_APP=$<TARGET_FILE:zel_app>")

# The real program on such a desktop, driven by X input: quits from outside while a firmware
# transfer runs or a menu is down, and a firmware update with the notification-area menu used under
# the update window.
foreach(script quit-paths update-flow)
    add_test(NAME desktop.${script}
        COMMAND bash ${ZEL_DESKTOP_SESSION} -- bash ${CMAKE_SOURCE_DIR}/tests/desktop/${script}.sh
                $<TARGET_FILE:zel_app>)
    set_tests_properties(desktop.${script} PROPERTIES
        LABELS desktop TIMEOUT 900
        ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
endforeach()

# The session's own stop of a notification area or window manager that ended by itself leaves the
# process that has its id since alone.
add_test(NAME desktop.recycled-ids
    COMMAND bash ${ZEL_DESKTOP_SESSION} -- bash ${CMAKE_SOURCE_DIR}/tests/desktop/recycled-ids.sh)
set_tests_properties(desktop.recycled-ids PROPERTIES
    LABELS desktop TIMEOUT 600 SKIP_RETURN_CODE 77
    ENVIRONMENT "ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")

# The session's stops of a window manager and a notification area that SIGTERM does not end, its
# kill of a window manager whose connection outlives it, and its own end. It starts its sessions
# itself. About a minute.
add_test(NAME desktop.session-stops COMMAND bash ${CMAKE_SOURCE_DIR}/tests/desktop/session-stops.sh)
set_tests_properties(desktop.session-stops PROPERTIES
    LABELS desktop TIMEOUT 600
    ENVIRONMENT "ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")

# The notification-area menu opened from the icon with one, two and three windows open (the last a
# modal box) and another application's window in front of them, under every notification area: each
# window manager with a tray of its own, and openbox with trayer and with tint2. About 40 s each.
foreach(case openbox:trayer openbox:tint2 icewm:icewm fluxbox:fluxbox jwm:jwm)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 wm)
    list(GET parts 1 tray)
    add_test(NAME desktop.tray-menu.${tray}
        COMMAND bash ${ZEL_DESKTOP_SESSION} --wm ${wm} --tray ${tray} --
                bash ${CMAKE_SOURCE_DIR}/tests/desktop/tray-menu.sh $<TARGET_FILE:zel_app>)
    set_tests_properties(desktop.tray-menu.${tray} PROPERTIES
        LABELS desktop TIMEOUT 900
        ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
endforeach()

# The X server killed under the program, which quits as it would when asked: with the settings it
# holds saved, or once a firmware transfer under way has ended. One session per case.
foreach(wm openbox xfwm4)
    foreach(case settings transfer)
        add_test(NAME desktop.display-end.${case}.${wm}
            COMMAND bash ${ZEL_DESKTOP_SESSION} --wm ${wm} --
                    bash ${CMAKE_SOURCE_DIR}/tests/desktop/display-end.sh $<TARGET_FILE:zel_app> ${case})
        set_tests_properties(desktop.display-end.${case}.${wm} PROPERTIES
            LABELS desktop TIMEOUT 900
            ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
    endforeach()
endforeach()

# Product windows reopened where they were left, under each window manager, with none, and after one
# was killed (its properties left on the root window). About 25 s each.
foreach(wm openbox xfwm4 icewm jwm fluxbox none killed-wm)
    set(session_wm ${wm})
    set(script_args)
    if(wm STREQUAL "killed-wm")
        set(session_wm openbox)
        set(script_args killed-wm)
    endif()
    add_test(NAME desktop.window-geometry.${wm}
        COMMAND bash ${ZEL_DESKTOP_SESSION} --wm ${session_wm} --
                bash ${CMAKE_SOURCE_DIR}/tests/desktop/window-geometry.sh $<TARGET_FILE:zel_app> ${script_args})
    set_tests_properties(desktop.window-geometry.${wm} PROPERTIES
        LABELS desktop TIMEOUT 900
        ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
endforeach()

# Windows left on a large screen brought back on a small one, with their whole frame in the work
# area, under window managers whose panel takes an edge of the screen: openbox and xfwm4 with tint2,
# and jwm with its own tray. About 25 s each.
foreach(case openbox:tint2:1366x768 openbox:tint2:1024x768 xfwm4:tint2:1366x768 xfwm4:tint2:1024x768
        jwm:jwm:1024x768)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 wm)
    list(GET parts 1 tray)
    list(GET parts 2 screen)
    add_test(NAME desktop.window-fit.${wm}.${screen}
        COMMAND bash ${ZEL_DESKTOP_SESSION} --wm ${wm} --tray ${tray} --screen ${screen} --
                bash ${CMAKE_SOURCE_DIR}/tests/desktop/window-fit.sh $<TARGET_FILE:zel_app>)
    set_tests_properties(desktop.window-fit.${wm}.${screen} PROPERTIES
        LABELS desktop TIMEOUT 900
        ENVIRONMENT "ZEL_NET_LOOPBACK_ONLY=1;ZEL_DESKTOP_PROBE=${ZEL_DESKTOP_PROBE}")
endforeach()
