# Drive code is 6502 assembly in the repository, assembled at build time with 64tass
# (scripts/deps installs it) into a header of its bytes and labels:
#   kelpton_assemble(NAME SOURCE)      makes <build>/asm6502/NAME.h and the target asm_NAME;
#   kelpton_use_asm(TARGET NAME...)    lets TARGET include "asm6502/NAME.h".
find_program(KELPTON_TASS 64tass)
if(NOT KELPTON_TASS)
  message(FATAL_ERROR "64tass is needed to assemble the drive code (run scripts/deps)")
endif()

function(kelpton_assemble name source)
  set(dir ${CMAKE_BINARY_DIR}/asm6502)
  set(header ${dir}/${name}.h)
  # 64tass writes the files the source .includes (wherever they are) as make rules for its
  # outputs, so the build follows every include. Ninja reads those rules for the command's
  # first output: the bytes, not the header.
  add_custom_command(
    OUTPUT ${dir}/${name}.bin ${dir}/${name}.lbl ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KELPTON_TASS} -q -b -o ${dir}/${name}.bin -l ${dir}/${name}.lbl
            -M ${dir}/${name}.d ${source}
    COMMAND ${CMAKE_COMMAND} -DBIN=${dir}/${name}.bin -DLABELS=${dir}/${name}.lbl -DOUT=${header}
            -DNAME=${name} -P ${CMAKE_SOURCE_DIR}/tools/AsmHeader.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/tools/AsmHeader.cmake
    DEPFILE ${dir}/${name}.d
    VERBATIM)
  add_custom_target(asm_${name} DEPENDS ${header})
endfunction()

function(kelpton_use_asm target)
  foreach(name IN LISTS ARGN)
    add_dependencies(${target} asm_${name})
  endforeach()
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
endfunction()
