# Every program is built with the flags Debian builds its packages with, as
# dpkg-buildflags gives them with all hardening on: stack protector,
# _FORTIFY_SOURCE, format checks, read-only relocations, immediate binding
# and control-flow protection (PIE is the compiler's default there). They are set for the whole tree
# because the packaged programs take in the objects of every library. The
# build type still decides optimisation and debug information: "-g" and the
# "-O" level are left out, and a Debug build asks for "noopt", which also
# leaves out _FORTIFY_SOURCE (it needs optimisation).
option(KAVLORA_DEBIAN_BUILD_FLAGS "Build with Debian's build flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(KAVLORA_DEBIAN_BUILD_FLAGS AND DPKG_BUILDFLAGS)
  set(build_options "")
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(build_options noopt)
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source root, so that the file-prefix map a package build
    # would have makes the source paths in the programs relative to it.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_BUILD_OPTIONS=${build_options}"
              "DEB_${kind}_MAINT_STRIP=-g -O0 -O2" ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags_of_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  # Control-flow protection (Intel CET) is in Debian 13's flags for amd64 but
  # not in Debian 12's: every object of ours carries it on both, wherever
  # the compiler can give it for the target.
  if(NOT flags_of_CXXFLAGS MATCHES "-fcf-protection")
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-fcf-protection KAVLORA_HAS_CF_PROTECTION)
    if(KAVLORA_HAS_CF_PROTECTION)
      list(APPEND flags_of_CXXFLAGS -fcf-protection)
    endif()
  endif()
  add_compile_options(${flags_of_CPPFLAGS} ${flags_of_CXXFLAGS})
  add_link_options(${flags_of_LDFLAGS})
  list(JOIN flags_of_CPPFLAGS " " cppflags)
  list(JOIN flags_of_CXXFLAGS " " cxxflags)
  list(JOIN flags_of_LDFLAGS " " ldflags)
  message(STATUS "Debian build flags: ${cppflags} ${cxxflags} ${ldflags}")
endif()
