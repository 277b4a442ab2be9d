# Prints, one per line, what the bash completion offers at the end of a
# command line, each as the whole word it would leave on the line.
#
# usage: bash complete.bash COMPLETION_SCRIPT LINE
#
# bash itself is not asked: this sets COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT the way readline does for the line and calls the completion
# function, with bash-completion's helpers loaded as in an interactive shell.
# (For the kinds of line in completion-cases, the words set here are those an
# interactive bash gives its completion functions.)
set -u
[ $# -eq 2 ] || { sed -n 's/^# usage: /usage: /p' "$0" >&2; exit 2; }
script=$1 line=$2

source /usr/share/bash-completion/bash_completion || exit 2
source "$script" || exit 2

# Readline's split: words end at unquoted blanks, and an unquoted run of "="
# (a member of COMP_WORDBREAKS, the only one the test lines use) is a word of
# its own. `current` is the blank-separated word at the end of the line.
words=() word='' quote='' current=''
for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $quote ]]; then
        [[ $c == "$quote" ]] && quote=''
    elif [[ $c == ' ' ]]; then
        [[ $word ]] && words+=("$word")
        word='' current=''
        continue
    elif [[ $c == '=' ]]; then
        [[ $word == *[!=]* ]] && words+=("$word") word=''
    else
        [[ $word && $word != *[!=]* ]] && words+=("$word") word=''
        [[ $c == [\'\"] ]] && quote=$c
    fi
    word+=$c current+=$c
done
# After a blank the word being completed is an empty one.
words+=("$word")

COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMPREPLY=()
_tintcast tintcast "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]:-}"

# bash replaces only what follows the last "=" of the word.
kept=''
[[ $current == *=* ]] && kept=${current%=*}=
for reply in "${COMPREPLY[@]}"; do
    printf '%s\n' "$kept$reply"
done
