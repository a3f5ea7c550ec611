# Runs scenario scripts through the game binary. Expects -DGAME, -DWORK, -DSCRIPT_DIR,
# -DSCRIPTS (names joined by "|"), -DEXPECT_RC and optionally -DEXPECT_ERR (a regex) and
# -DEXPECT_FILES (paths in WORK joined by "|"). The scripts run with WORK as working directory.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" scripts "${SCRIPTS}")
list(LENGTH scripts count)
set(index 0)
foreach(script IN LISTS scripts)
  math(EXPR index "${index} + 1")
  execute_process(
    COMMAND ${GAME} --headless --script ${SCRIPT_DIR}/${script} --seed 1
            --data-dir ${WORK}/data --device-id scenario-device
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(index LESS count)
    set(expected 0)
  else()
    set(expected ${EXPECT_RC})
  endif()
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${script}: status ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
endforeach()
if(EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "${script}: standard error does not match \"${EXPECT_ERR}\":\n${err}")
endif()
if(EXPECT_FILES)
  string(REPLACE "|" ";" files "${EXPECT_FILES}")
  foreach(file IN LISTS files)
    if(NOT EXISTS ${WORK}/${file})
      message(FATAL_ERROR "${script}: ${file} was not written")
    endif()
    file(SIZE ${WORK}/${file} size)
    if(size EQUAL 0)
      message(FATAL_ERROR "${script}: ${file} is empty")
    endif()
  endforeach()
endif()
