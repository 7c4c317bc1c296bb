target_compile_definitions(bench_imageinfo PRIVATE TINTLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
