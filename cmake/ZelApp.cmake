# The desktop application. main only: everything else comes from zel_core.

juce_add_gui_app(zel_app
    PRODUCT_NAME "ZEL"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Quorvel"
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE)

target_sources(zel_app PRIVATE ${CMAKE_SOURCE_DIR}/src/app/Main.cpp)
target_link_libraries(zel_app PRIVATE zel_core)

install(TARGETS zel_app RUNTIME DESTINATION bin)

# udev reads /usr/lib/udev/rules.d and /etc/udev/rules.d, not /usr/local: an
# install under another prefix sets ZEL_UDEV_RULES_DIR=/etc/udev/rules.d.
set(ZEL_UDEV_RULES_DIR "lib/udev/rules.d" CACHE PATH "Where the udev rule for the interfaces is installed")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/udev/70-zel.rules DESTINATION ${ZEL_UDEV_RULES_DIR})

# The desktop entry and the icon it names, where desktop environments look for them.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desktop/zel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desktop/zel.svg DESTINATION share/icons/hicolor/scalable/apps)

# The launch-agent writer's template, where it looks for it: <bin>/../share/zel/.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/launch-agent/com.quorvel.product.service.plist DESTINATION share/zel)
