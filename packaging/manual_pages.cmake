# Manual pages made by help2man from each program's --help and --version, so
# that they follow the programs' own texts. What a help text does not hold
# (NAME, FILES, EXAMPLES) comes from man/PROGRAM.h2m; the COPYRIGHT and SEE
# ALSO that every page shares come from man/common.h2m.in.
find_program(HELP2MAN help2man)

# velmora_manual_pages(ENTRY...) makes and installs a page for each ENTRY: the
# name of a program's target, or NAME=FILE for a program that is no target (a
# script in the build, run from FILE; its page is made again when FILE or a
# Python module beside it changes). Each needs man/NAME.h2m.
function(velmora_manual_pages)
    if(NOT HELP2MAN)
        message(WARNING "help2man not found: no manual pages (scripts/install-deps.sh installs it)")
        return()
    endif()
    set(names)
    foreach(entry ${ARGN})
        string(REGEX MATCH "^[^=]+" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    set(pages)
    foreach(entry ${ARGN})
        if(entry MATCHES "^([^=]+)=(.+)$")
            set(name ${CMAKE_MATCH_1})
            set(program ${CMAKE_MATCH_2})
            get_filename_component(folder ${program} DIRECTORY)
            file(GLOB depends ${folder}/*.py)
            list(APPEND depends ${program})
        else()
            set(name ${entry})
            set(program $<TARGET_FILE:${entry}>)
            set(depends ${entry})
        endif()
        # SEE ALSO names the other pages, a roff line each.
        set(others ${names})
        list(REMOVE_ITEM others ${name})
        list(TRANSFORM others REPLACE "-" "\\\\-")
        list(TRANSFORM others APPEND " (1)")
        list(TRANSFORM others PREPEND ".BR ")
        list(JOIN others ",\n" VELMORA_SEE_ALSO)
        set(common ${CMAKE_CURRENT_BINARY_DIR}/man/${name}-common.h2m)
        configure_file(man/common.h2m.in ${common} @ONLY)
        set(own ${CMAKE_CURRENT_SOURCE_DIR}/man/${name}.h2m)
        add_custom_command(
            OUTPUT ${name}.1.gz
            COMMAND ${HELP2MAN} --no-info --include=${own} --include=${common}
                --output=${name}.1 ${program}
            COMMAND gzip -9 -n -f ${name}.1
            DEPENDS ${depends} ${own} ${common}
            VERBATIM)
        list(APPEND pages ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz)
    endforeach()
    add_custom_target(velmora-manual-pages ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
