# Prints, one per line, what the zsh completion offers at the end of a
# command line, each as the whole word it would leave on the line.
#
# usage: zsh -f complete.zsh COMPLETIONS_DIR LINE
#
# It types the line and a Tab into an interactive zsh on a pseudo-terminal
# (zsh/zpty), so the real completion system runs; capture.zsh in that shell
# reports the matches. TC_ZCOMPDUMP may name a dump file for compinit.
emulate -L zsh
(( # == 2 )) || { sed -n 's/^# usage: /usage: /p' $0 >&2; exit 2 }
zmodload zsh/zpty || exit 2
local dir=$1 line=$2 out
export TC_COMPLETIONS_DIR=$dir TERM=xterm
zpty tc zsh -f -i || exit 2
zpty -w tc "source ${(q)${0:A:h}}/capture.zsh"
zpty -w -n tc "$line"$'\t'
zpty -r -m tc out '*<<<end>>>*' || exit 2
zpty -d tc
out=${out//$'\r'/}
out=${out#*<<<begin>>>}
local -a matches=( ${${(M)${(f)out}:#<<<match>>>*}#<<<match>>>} )
(( $#matches )) && print -rl -- $matches
return 0
