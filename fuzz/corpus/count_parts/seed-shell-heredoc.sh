class#!/bin/sh
# comment
cat <<EOF
# inside the heredoc
EOF
	echo "done" # trailing
