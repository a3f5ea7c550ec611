# Runs scenario scripts through the game binary. Expects -DGAME, -DWORK, -DSCRIPT_DIR,
# -DSCRIPTS (names joined by "|"), -DEXPECT_RC and optionally -DEXPECT_ERR (a regex).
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
