# Run by CPack on the staged files before it packs them: removes the compilers' .comment and
# .note sections from the program, which Debian's own packaging tools strip as well (the symbols
# are stripped by CPACK_STRIP_FILES).
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/shardwick
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/shardwick)
foreach(program ${programs})
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
