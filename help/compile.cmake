# cmake -DSOURCE_DIR=… -DSTAGE_DIR=… -DOUTPUT=… -DCHMCMD=… -DICONV=… -DFILES=a;b;… -P compile.cmake
#
# Compiles the help file:
# 1. copies the sources (UTF-8) from SOURCE_DIR to a fresh STAGE_DIR and converts them to
#    Windows-1252, the code page of a German help file (language 0x407); the pages name their
#    character set, so "charset=utf-8" becomes "charset=windows-1252" on the way. A character
#    that Windows-1252 cannot hold stops the build;
# 2. runs chmcmd on the project file sdx.hhp there; any warning or error of chmcmd (a missing
#    page, a broken link) stops the build;
# 3. copies the result to OUTPUT.

foreach(var SOURCE_DIR STAGE_DIR OUTPUT CHMCMD ICONV FILES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "compile.cmake: ${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}")
foreach(name IN LISTS FILES)
    file(READ "${SOURCE_DIR}/${name}" text)
    string(REPLACE "charset=utf-8" "charset=windows-1252" text "${text}")
    set(utf8 "${STAGE_DIR}/${name}.utf8")
    file(WRITE "${utf8}" "${text}")
    execute_process(
        COMMAND "${ICONV}" -f UTF-8 -t WINDOWS-1252 "${utf8}"
        OUTPUT_FILE "${STAGE_DIR}/${name}"
        ERROR_VARIABLE problem
        RESULT_VARIABLE result
    )
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "help/${name} cannot be converted to Windows-1252: ${problem}")
    endif()
    file(REMOVE "${utf8}")
endforeach()

execute_process(
    COMMAND "${CHMCMD}" --verbosity 1 sdx.hhp
    WORKING_DIRECTORY "${STAGE_DIR}"
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0 OR log MATCHES "(Warning|Error)" OR NOT EXISTS "${STAGE_DIR}/sdx.chm")
    message(FATAL_ERROR "chmcmd could not compile help/sdx.hhp cleanly:\n${log}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${STAGE_DIR}/sdx.chm" "${OUTPUT}")
