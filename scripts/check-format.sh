#!/usr/bin/env bash
# Fails, naming each file, where a C or C++ source differs from what .clang-format makes of it;
# `make format` mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "formatting: ${#sources[@]} sources as .clang-format says"
