# Fails when DIR exists: something wrote where a run without --data-dir writes.
if(EXISTS "${DIR}")
  file(GLOB_RECURSE written RELATIVE "${DIR}" "${DIR}/*")
  message(FATAL_ERROR "a test wrote into the default data folder ${DIR}: ${written}")
endif()
