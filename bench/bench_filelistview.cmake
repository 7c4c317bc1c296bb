# The file list benchmark shows the wx control under Xvfb.
target_link_libraries(${n} PRIVATE files)
