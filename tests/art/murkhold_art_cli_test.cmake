# An unknown sprite name is an error that writes nothing; a known one writes its picture.
# Expects -DTOOL=<murkhold-art> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} sprite no_such_sprite ${WORK}/unknown.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR EXISTS ${WORK}/unknown.png OR NOT err MATCHES "not a known sprite name")
  message(FATAL_ERROR "unknown sprite: status ${rc}, ${err}")
endif()
execute_process(COMMAND ${TOOL} sprite ui_panel ${WORK}/known.png RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/known.png)
  message(FATAL_ERROR "known sprite: status ${rc}")
endif()
