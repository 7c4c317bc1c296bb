# Reads the screen through the program's own helpers: needs the wx library.
target_link_libraries(tool_pick PRIVATE app)
