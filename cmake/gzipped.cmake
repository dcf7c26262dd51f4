# quill_install_gzipped(FILE DESTINATION): installs FILE.gz into DESTINATION,
# compressed at build time as Debian wants its manual pages and changelogs:
# gzip -9 without a name or time stamp, so equal sources give equal bytes.
function(quill_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  get_filename_component(source ${file} ABSOLUTE)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND gzip -9nf ${copy}
                     DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "gzipped_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()
