target_compile_definitions(bench_docinfo PRIVATE TINTLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
