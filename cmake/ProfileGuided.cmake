# Profile-guided optimisation of what `zepbc` runs: a first build records which way the
# compiler's branches go while it compiles a set of programs, and the second is laid out by that
# record (scripts/build-release.sh does both). Only the core library, the command line and
# `zepbc` itself are built this way; what else links the core gets the same code.
set(ZEPBC_PROFILE "" CACHE STRING "Profile-guided build: generate, use, or empty for none")
set_property(CACHE ZEPBC_PROFILE PROPERTY STRINGS "" generate use)
set(ZEPBC_PROFILE_DIR "${CMAKE_BINARY_DIR}/profile" CACHE PATH "Where the profile is written and read")
if(NOT ZEPBC_PROFILE MATCHES "^(|generate|use)$")
  message(FATAL_ERROR "ZEPBC_PROFILE is generate, use or empty, not '${ZEPBC_PROFILE}'")
endif()

function(zepbc_profile_guided target)
  if(ZEPBC_PROFILE STREQUAL "generate")
    # One thread compiles, so the counters need no atomic updates.
    target_compile_options(${target} PRIVATE -fprofile-generate -fprofile-update=single "-fprofile-dir=${ZEPBC_PROFILE_DIR}")
    target_link_options(${target} PUBLIC -fprofile-generate)
  elseif(ZEPBC_PROFILE STREQUAL "use")
    # Code the training never ran is built for size and kept apart, so that the compiler's
    # code lies close together: a static executable's pages are resident as they are touched.
    target_compile_options(${target} PRIVATE -fprofile-use -Wno-missing-profile
                                             "-fprofile-dir=${ZEPBC_PROFILE_DIR}")
  endif()
endfunction()
