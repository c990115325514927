# The warnings that every host's own code is built with (the kit, zelko-check
# and zelko-verify); a host target links zelko_host_warnings PRIVATE.
# C and C++ only: a Windows resource script is compiled too.
add_library(zelko_host_warnings INTERFACE)
target_compile_options(zelko_host_warnings INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wshadow>)
