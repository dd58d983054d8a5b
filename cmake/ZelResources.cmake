# zel_resources: the fonts and art compiled into the program (header ZelBinaryData.h, namespace
# ZelBinaryData). The fonts come from Debian packages (fonts-manrope, fonts-roboto-unhinted,
# fonts-open-sans, fonts-dejavu-core); the SVGs are our own, in src/resources.
# src/resources/ORIGIN.md lists every file with its source and licence.

set(ZEL_MANROPE_DIR "/usr/share/fonts/truetype/manrope" CACHE PATH "Where fonts-manrope installs its TrueType files")
set(ZEL_ROBOTO_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF" CACHE PATH
    "Where fonts-roboto-unhinted installs its TrueType files")
set(ZEL_OPEN_SANS_DIR "/usr/share/fonts/truetype/open-sans" CACHE PATH "Where fonts-open-sans installs its TrueType files")
set(ZEL_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where fonts-dejavu-core installs its TrueType files")

set(ZEL_RESOURCE_FILES
    ${ZEL_MANROPE_DIR}/Manrope-Regular.ttf
    ${ZEL_MANROPE_DIR}/Manrope-Medium.ttf
    ${ZEL_MANROPE_DIR}/Manrope-Bold.ttf
    ${ZEL_ROBOTO_DIR}/Roboto-Regular.ttf
    ${ZEL_ROBOTO_DIR}/Roboto-Medium.ttf
    ${ZEL_ROBOTO_DIR}/Roboto-Bold.ttf
    ${ZEL_OPEN_SANS_DIR}/OpenSans-Regular.ttf
    ${ZEL_DEJAVU_DIR}/DejaVuSans-Bold.ttf
    ${CMAKE_SOURCE_DIR}/src/resources/ZelKnobCap.svg
    ${CMAKE_SOURCE_DIR}/src/resources/ZelLoopbackIcon.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Eye.svg
    ${CMAKE_SOURCE_DIR}/src/resources/ChainLink.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Microphone.svg
    ${CMAKE_SOURCE_DIR}/src/resources/RufaLogo.svg
    ${CMAKE_SOURCE_DIR}/src/resources/QuorvelLogoWhite.svg
    ${CMAKE_SOURCE_DIR}/src/resources/VyxLoopbackIconGrey.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Exclaimation_Graphic.svg
    ${CMAKE_SOURCE_DIR}/src/resources/headphones.svg
    ${CMAKE_SOURCE_DIR}/src/resources/ZELSystemPanelHeadphones.svg
    ${CMAKE_SOURCE_DIR}/src/resources/PhoneIcon.svg
    ${CMAKE_SOURCE_DIR}/src/resources/computerscreen.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Output.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Monitor_Mix.svg
    ${CMAKE_SOURCE_DIR}/src/resources/Trimora.svg)

foreach(file IN LISTS ZEL_RESOURCE_FILES)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: the fonts come from the Debian font packages that scripts/common.sh installs")
    endif()
endforeach()

juce_add_binary_data(zel_resources
    NAMESPACE ZelBinaryData
    HEADER_NAME ZelBinaryData.h
    SOURCES ${ZEL_RESOURCE_FILES})

# juceaide reruns only when the list of files changes; make it rerun when a file itself does.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_zel_resources/JuceLibraryCode/BinaryData1.cpp
    APPEND
    DEPENDS ${ZEL_RESOURCE_FILES})
