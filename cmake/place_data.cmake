# Copies the shipped data from SRC (the repository's modules/) to DST (beside
# the executables). Files the program writes are copied only when missing, so
# a rebuild never throws away what the user changed.
set(user_files_regex "^setting/(p[0-9]+\\.bin|apConfig\\.bin)$|^macro/")
foreach(dir setting i18n media macro)
  if(NOT IS_DIRECTORY "${SRC}/${dir}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/${dir}/*")
  foreach(rel IN LISTS files)
    if(rel MATCHES "${user_files_regex}" AND EXISTS "${DST}/${rel}")
      continue()
    endif()
    get_filename_component(sub "${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${DST}/${sub}")
    file(COPY_FILE "${SRC}/${rel}" "${DST}/${rel}" ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
