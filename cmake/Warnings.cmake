# Warnings for our own targets; applied per target so third-party headers stay quiet.
function(zepbc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
endfunction()
