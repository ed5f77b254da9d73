# Warnings for our own targets; applied per target so third-party headers stay quiet.
function(zepbc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    # A switch over an enum without a case for every value does not build: the call shapes,
    # menu rules and element kinds are handled by name.
    -Werror=switch)
endfunction()
