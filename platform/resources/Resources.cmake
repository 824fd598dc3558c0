# Resources linked into an executable: karvelle_resources(<target> <type> <id> <file> ...) adds an
# assembly file that places each file's bytes in the program and lists it in the section the
# platform's resource lookup walks. Types are numbers (10 raw data, 14 icon).

set(KARVELLE_RESOURCE_TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(karvelle_resources target)
    set(entries "")
    set(blobs "")
    set(files "")
    set(args ${ARGN})
    list(LENGTH args n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 3)
        math(EXPR j "${i} + 1")
        math(EXPR k "${i} + 2")
        list(GET args ${i} type)
        list(GET args ${j} id)
        list(GET args ${k} file)
        set(label "karvelle_res_${type}_${id}")
        string(APPEND entries "    .balign 8\n    .long ${type}, ${id}\n    .quad ${label}\n"
                              "    .quad ${label}_end - ${label}\n")
        string(APPEND blobs "    .balign 16\n${label}:\n    .incbin \"${file}\"\n${label}_end:\n")
        list(APPEND files ${file})
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.S)
    file(WRITE ${out}.in
        "    .section karvelle_res,\"aw\"\n${entries}"
        "    .section .rodata.karvelle_res_data,\"a\"\n${blobs}"
        "    .section .note.GNU-stack,\"\",@progbits\n")
    configure_file(${out}.in ${out} COPYONLY)
    target_sources(${target} PRIVATE ${out})
    set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS "${files}")
    if(TARGET karvelle_icon)
        add_dependencies(${target} karvelle_icon)
    endif()
endfunction()

# The window icon, drawn by a small program at build time.
add_executable(make_icon ${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PkgConfig::PNG)
set(KARVELLE_ICON ${CMAKE_BINARY_DIR}/resources/karvelle_icon.png CACHE INTERNAL "")
add_custom_command(OUTPUT ${KARVELLE_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
    COMMAND make_icon ${KARVELLE_ICON}
    DEPENDS make_icon
    COMMENT "Drawing the window icon")
add_custom_target(karvelle_icon DEPENDS ${KARVELLE_ICON})
