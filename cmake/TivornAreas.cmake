# One static target per source area. A target compiles against an include view that holds only
# its own folders; the views of the targets it links come with them. An include of an area that
# is not linked (one higher up) therefore fails to compile with "No such file or directory".

# Adds the folders (relative to the project root) to the target's view, and records the target
# and its folders for the header check (TivornHeaderCheck.cmake).
function(tivorn_area_view target scope)
    set_property(GLOBAL APPEND PROPERTY TIVORN_AREAS ${target})
    set_property(TARGET ${target} APPEND PROPERTY TIVORN_AREA_DIRS ${ARGN})
    set(view ${PROJECT_BINARY_DIR}/areas/${target})
    foreach(dir IN LISTS ARGN)
        get_filename_component(parent ${view}/${dir} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${view})
endfunction()

# tivorn_area(<target> DIRS <folder>... [DEPENDS <target>...] [PRIVATE_DEPENDS <target>...])
# Every .cpp under the folders (those that exist) is compiled into <target>; DEPENDS are the
# areas below it, linked publicly.
function(tivorn_area target)
    cmake_parse_arguments(PARSE_ARGV 1 AREA "" "" "DIRS;DEPENDS;PRIVATE_DEPENDS")
    set(sources)
    set(dirs)
    foreach(dir IN LISTS AREA_DIRS)
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
            list(APPEND sources ${found})
            list(APPEND dirs ${dir})
        endif()
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        tivorn_area_view(${target} PUBLIC ${dirs})
        target_link_libraries(${target} PUBLIC ${AREA_DEPENDS} PRIVATE ${AREA_PRIVATE_DEPENDS})
    else()
        add_library(${target} INTERFACE)
        tivorn_area_view(${target} INTERFACE ${dirs})
        target_link_libraries(${target} INTERFACE ${AREA_DEPENDS})
    endif()
endfunction()
