target_compile_definitions(bench_audioinfo PRIVATE TINTLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
