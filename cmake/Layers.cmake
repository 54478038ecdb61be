# The layers of layers.txt, and kestra_layer(), which builds a library of
# folders and holds it to them: each of its folders must have a layer, and
# it links only libraries of lower layers.

# KESTRA_LAYER_UNITS: the folders named in layers.txt; KESTRA_LEVEL_<folder>:
# the line each is on, counted from 0 at the bottom.
set(KESTRA_LAYERS_FILE ${CMAKE_SOURCE_DIR}/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTRA_LAYERS_FILE})
file(STRINGS ${KESTRA_LAYERS_FILE} kestra_layer_lines)
set(KESTRA_LAYER_UNITS)
set(kestra_level 0)
foreach(line IN LISTS kestra_layer_lines)
    if(line MATCHES "^[ \t]*(#|$)" OR line MATCHES "^outside:")
        continue()
    endif()
    separate_arguments(folders UNIX_COMMAND "${line}")
    foreach(folder IN LISTS folders)
        set(KESTRA_LEVEL_${folder} ${kestra_level})
        list(APPEND KESTRA_LAYER_UNITS ${folder})
    endforeach()
    math(EXPR kestra_level "${kestra_level} + 1")
endforeach()

# The layer of `folder`: that of the longest folder of layers.txt it is or
# lies in.
function(kestra_level_of out folder)
    set(unit "")
    foreach(candidate IN LISTS KESTRA_LAYER_UNITS)
        string(LENGTH "${candidate}" length)
        string(LENGTH "${unit}" best)
        if((folder STREQUAL candidate OR folder MATCHES "^${candidate}/") AND length GREATER best)
            set(unit ${candidate})
        endif()
    endforeach()
    if(unit STREQUAL "")
        message(FATAL_ERROR "${folder}/ has no layer in layers.txt")
    endif()
    set(${out} ${KESTRA_LEVEL_${unit}} PARENT_SCOPE)
endfunction()

# One library a layer, of the sources of FOLDERS (headers only: an
# interface library), linking USES. It stands where its lowest folder
# stands, and every library of the program it links (one made here) stands
# lower. EXCEPT names sources of its folders it leaves to a program (a
# main()); PRECOMPILED adds headers to those parsed once (the widgets'
# for the window's rendering).
function(kestra_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;USES;EXCEPT;PRECOMPILED")
    set(level "")
    foreach(folder IN LISTS layer_FOLDERS)
        kestra_level_of(folder_level ${folder})
        if(level STREQUAL "" OR folder_level LESS level)
            set(level ${folder_level})
        endif()
    endforeach()
    foreach(used IN LISTS layer_USES)
        if(NOT TARGET ${used} AND used MATCHES "^kestra_")
            message(FATAL_ERROR "${name} links ${used}, which is not built yet: the layers are built bottom up")
        elseif(NOT TARGET ${used})
            continue() # a system library
        endif()
        get_target_property(used_level ${used} KESTRA_LEVEL)
        if(used_level STREQUAL "used_level-NOTFOUND")
            continue() # Qt, the version header
        endif()
        if(NOT used_level LESS level)
            message(FATAL_ERROR "${name} links ${used}, which is not on a lower line of layers.txt")
        endif()
    endforeach()

    kestra_sources(sources ${layer_FOLDERS})
    foreach(left IN LISTS layer_EXCEPT)
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${left})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${layer_USES} Qt6::Core)
        target_precompile_headers(${name} PRIVATE ${KESTRA_PRECOMPILED} ${layer_PRECOMPILED})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${layer_USES})
    endif()
    set_target_properties(${name} PROPERTIES KESTRA_LEVEL ${level})
endfunction()

# Every library of the program's folders is a layer's: one made by
# add_library alone would escape the check of kestra_layer(). Called once
# every folder of the build is read.
function(kestra_check_every_library_is_a_layer)
    set(folders ${CMAKE_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(level ${target} KESTRA_LEVEL)
            if(type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^kestra_" AND level STREQUAL "level-NOTFOUND")
                message(FATAL_ERROR "${target} is not made by kestra_layer(): its folders and what it links escape the layers of layers.txt")
            endif()
        endforeach()
    endwhile()
endfunction()
