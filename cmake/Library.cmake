# korvante_library(NAME [INTERFACE] SOURCES ... USES ...)
#
# One library per folder. USES is the one table of the layering: the build
# links by it, and tests/layering checks the folder's includes and the
# README's "uses" against it and probes that nothing else is in sight. It exports only its own folder, through a folder of
# the build tree that holds nothing but a link to it, so that includes name
# the folder ("model/FrameStore.h") and a library sees exactly the folders of
# the libraries it USES: a Core library cannot reach a Widgets header.
function(korvante_library name)
    cmake_parse_arguments(L "INTERFACE" "" "SOURCES;USES" ${ARGN})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(exported ${CMAKE_BINARY_DIR}/exported/${name})
    file(MAKE_DIRECTORY ${exported})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
    if(L_INTERFACE)
        add_library(${name} INTERFACE ${L_SOURCES})
        target_include_directories(${name} INTERFACE ${exported})
        target_link_libraries(${name} INTERFACE ${L_USES})
    else()
        add_library(${name} STATIC ${L_SOURCES})
        target_include_directories(${name} PUBLIC ${exported})
        target_link_libraries(${name} PUBLIC ${L_USES})
    endif()
    set_property(GLOBAL APPEND PROPERTY KORVANTE_LIBRARIES ${name})
    set_property(GLOBAL PROPERTY KORVANTE_${name}_FOLDER ${folder})
    set_property(GLOBAL PROPERTY KORVANTE_${name}_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL PROPERTY KORVANTE_${name}_USES ${L_USES})
    list(FILTER L_SOURCES INCLUDE REGEX "\\.h$")
    list(GET L_SOURCES 0 header)
    set_property(GLOBAL PROPERTY KORVANTE_${name}_HEADER ${folder}/${header})
endfunction()
