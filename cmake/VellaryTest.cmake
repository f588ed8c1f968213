# vellary_add_test(NAME SOURCES a.cpp b.cpp [LIBS x y] [ENV K=V ...] LABEL tier)
#
# Registers one GoogleTest program with ctest, in one tier (a ctest label):
# unit (the logic on the headless platform), qt (the Qt view on the offscreen
# platform) or slow (the crash-safety loop); the desktop tests under Xvfb are
# registered apart. Every test runs hermetically:
# its own configuration and runtime folders, a fixed language and time zone,
# Qt on the offscreen platform and no session bus.
#
# The unit and qt tiers are also gathered in one target, vellary_fast_tests,
# which builds them (and what they run) in one parallel build.
add_custom_target(vellary_fast_tests)
function(vellary_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL MATCHES "^(unit|qt|slow)$")
    message(FATAL_ERROR "vellary_add_test(${name}): LABEL must be unit, qt or slow")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vellary_test_main vellary_warnings)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABEL MATCHES "^(unit|qt)$")
    add_dependencies(vellary_fast_tests ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "HOME=${work};XDG_CONFIG_HOME=${work}/config;XDG_RUNTIME_DIR=${work}/run;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;QT_QPA_PLATFORM=offscreen;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent;${T_ENV}"
    TIMEOUT 300 LABELS ${T_LABEL})
  file(MAKE_DIRECTORY ${work}/config)
  file(MAKE_DIRECTORY ${work}/run)
  file(CHMOD ${work}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
