# Copies the shipped data from SRC (the repository's modules/) to DST (beside
# the executables). Files the program writes are copied only when missing, so
# a rebuild never throws away what the user changed.
set(user_files_regex "^setting/(p[0-9]+\\.bin|apConfig\\.bin)$|^macro/")
# The shipped macros (one empty macro per keyboard slot) go in only while the
# user has no macro at all: a renamed or deleted one must not come back bound
# to the slot a kept macro already holds.
file(GLOB user_macros "${DST}/macro/*.bin")
foreach(dir setting i18n media macro)
  if(dir STREQUAL "macro" AND user_macros)
    continue()
  endif()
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
