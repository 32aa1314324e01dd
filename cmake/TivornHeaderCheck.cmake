# Compiles every header of every area on its own, with the same include view, definitions and
# options as the area itself (sanitizers left out: nothing of these objects is run or linked).
# A header that misses an include of its own, or that includes an area higher up (outside its
# view), therefore fails the build, just as a source file would.
#
# Each header gets a one-line source under <build>/header_check/<area>/; the objects of an area
# form one object library, <area>_headers, built with everything else and linked into nothing.

# Sanitizer instrumentation only slows these objects down.
set(TIVORN_HEADER_CHECK_DROPPED_OPTIONS "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")

function(tivorn_header_check area)
    get_target_property(dirs ${area} TIVORN_AREA_DIRS)
    set(sources)
    foreach(dir IN LISTS dirs)
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
             ${PROJECT_SOURCE_DIR}/${dir}/*.h)
        foreach(header IN LISTS headers)
            set(source ${PROJECT_BINARY_DIR}/header_check/${area}/${header}.cpp)
            # Written only when it changes, so a new configure does not recompile it.
            file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
            list(APPEND sources ${source})
        endforeach()
    endforeach()
    if(NOT sources)
        return()
    endif()

    set(check ${area}_headers)
    add_library(${check} OBJECT ${sources})
    # The directory's options (sanitizers among them) come back filtered through the area's.
    set_target_properties(${check} PROPERTIES COMPILE_OPTIONS "" POSITION_INDEPENDENT_CODE ON
                                              AUTOMOC OFF)
    get_target_property(type ${area} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${check} PRIVATE ${area})
        set(options $<TARGET_PROPERTY:${area},INTERFACE_COMPILE_OPTIONS>)
    else()
        # The area's own view and everything it links (private parts included), as its sources
        # see them.
        target_include_directories(${check} PRIVATE
                                   $<TARGET_PROPERTY:${area},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${check} PRIVATE
                                   $<TARGET_PROPERTY:${area},COMPILE_DEFINITIONS>)
        set(options $<TARGET_PROPERTY:${area},COMPILE_OPTIONS>)
    endif()
    # Parsing is the check; without optimisation and debug information an object costs about
    # what -fsyntax-only does, and unlike it leaves a file that ninja and ccache can keep.
    target_compile_options(${check} PRIVATE
        $<FILTER:${options},EXCLUDE,${TIVORN_HEADER_CHECK_DROPPED_OPTIONS}> -O0 -g0)
endfunction()

# One check per area recorded by tivorn_area_view.
function(tivorn_header_checks)
    get_property(areas GLOBAL PROPERTY TIVORN_AREAS)
    foreach(area IN LISTS areas)
        tivorn_header_check(${area})
    endforeach()
endfunction()
