#!/usr/bin/env bash
# The menu entry and the AppStream metainfo as the desktop's own validators read them.
# Usage: validate_test.sh DESKTOP_FILE METAINFO_FILE. Exit 77 (skipped) where a validator is missing.
set -euo pipefail
desktop=$1 metainfo=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
# Hints (several main categories: Game and Education) are not faults.
desktop-file-validate --no-hints "$desktop"
appstreamcli validate --no-net "$metainfo"
