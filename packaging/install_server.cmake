# Installs the server's systemd unit and settings. Run by `cmake --install`: the paths follow
# the prefix given then (--prefix /usr puts the settings in /etc, as a distribution does).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(etc "/etc")
  set(unit_dir "/lib/systemd/system")
else()
  set(etc "${CMAKE_INSTALL_PREFIX}/etc")
  set(unit_dir "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endif()
set(MURKHOLD_SERVER_BIN "${CMAKE_INSTALL_PREFIX}/${MURKHOLD_BINDIR}/murkhold-server")
set(MURKHOLD_SERVER_CONFIG "${etc}/murkhold-server/murkhold-server.conf")
configure_file(${MURKHOLD_PACKAGING_SOURCE}/murkhold-server.service.in
               ${MURKHOLD_PACKAGING_BINARY}/unit/murkhold-server.service @ONLY)
file(INSTALL ${MURKHOLD_PACKAGING_BINARY}/unit/murkhold-server.service DESTINATION ${unit_dir})
# An administrator's edited settings are never overwritten.
if(EXISTS "$ENV{DESTDIR}${MURKHOLD_SERVER_CONFIG}")
  message(STATUS "Kept: $ENV{DESTDIR}${MURKHOLD_SERVER_CONFIG}")
else()
  file(INSTALL ${MURKHOLD_PACKAGING_SOURCE}/murkhold-server.conf
       DESTINATION ${etc}/murkhold-server)
endif()
