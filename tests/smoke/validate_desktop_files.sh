#!/usr/bin/env bash
# The menu entry and the AppStream metadata through their own validators; any warning fails.
set -euo pipefail
data=$1
desktop-file-validate "$data/kelomira.desktop"
appstreamcli validate --no-net "$data"/*.metainfo.xml
