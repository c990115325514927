# What zelko-verify's windows decide, in plain files that need no window:
# built into the program and, natively, into tests under the sanitizers.
# Included from the program's folder and from its tests' folder.
if(NOT TARGET zelko_verify_logic)
  add_library(zelko_verify_logic STATIC
    ${CMAKE_CURRENT_LIST_DIR}/list_arrival.cpp ${CMAKE_CURRENT_LIST_DIR}/list_rows.cpp ${CMAKE_CURRENT_LIST_DIR}/list_run_progress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_verdict.cpp ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp ${CMAKE_CURRENT_LIST_DIR}/pasted_digest.cpp ${CMAKE_CURRENT_LIST_DIR}/progress_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/result_look.cpp)
  target_include_directories(zelko_verify_logic PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_compile_features(zelko_verify_logic PUBLIC cxx_std_17)
  target_link_libraries(zelko_verify_logic PRIVATE zelko_host_warnings)
  target_link_libraries(zelko_verify_logic PUBLIC zelko_host_kit)
endif()
