# A 32-bit program is marked large-address-aware, so that 64-bit Windows
# gives it 4 GB of address space rather than 2.
# Run as: cmake -DOBJDUMP=... -DPROGRAM=... -P check_large_address.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
if(NOT dump MATCHES "\nCharacteristics 0x[0-9a-f]+\n([^\n]*\n)*[ \t]+large address aware\n")
  message(FATAL_ERROR "${PROGRAM} is not marked large-address-aware")
endif()
message(STATUS "${PROGRAM} is large-address-aware")
