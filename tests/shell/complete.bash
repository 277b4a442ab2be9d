# Prints, one per line, what the bash completion offers at the end of a
# command line, each as the whole word it would leave on the line.
#
# usage: bash complete.bash COMPLETION_SCRIPT LINE
#
# bash itself is not asked: this sets COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT the way readline does for the line and calls the completion
# function with the text readline hands over, with bash-completion's helpers
# loaded as in an interactive shell. (For the kinds of line in
# completion-cases, the words set here are those an interactive bash gives
# its completion functions; type-line.zsh types a line into bash itself.)
set -u
[ $# -eq 2 ] || { sed -n 's/^# usage: /usage: /p' "$0" >&2; exit 2; }
script=$1 line=$2

source /usr/share/bash-completion/bash_completion || exit 2
source "$script" || exit 2

# Readline's split: words end at unquoted blanks, and an unquoted run of "="
# or ":" (the members of COMP_WORDBREAKS that may stand inside a word) is a
# word of its own. `current` is the blank-separated word at the end of the
# line, and `text` the part of it that readline hands over and replaces:
# after a quote left open, else after the last "=" or ":" outside quotes.
words=() word='' quote='' current='' start=0 opened=0
for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $quote ]]; then
        if [[ $c == "$quote" ]]; then
            quote=''
        elif [[ $quote == '"' && $c == "\\" ]]; then
            word+=$c current+=$c
            ((i++))
            c=${line:i:1}
        fi
    elif [[ $c == ' ' ]]; then
        [[ $word ]] && words+=("$word")
        word='' current='' start=0
        continue
    elif [[ $c == [=:] ]]; then
        [[ $word == *[!=:]* ]] && words+=("$word") word=''
        start=$((${#current} + 1))
    else
        [[ $word && $word != *[!=:]* ]] && words+=("$word") word=''
        if [[ $c == [\'\"] ]]; then
            quote=$c opened=$((${#current} + 1))
        elif [[ $c == "\\" ]]; then
            word+=$c current+=$c
            ((i++))
            c=${line:i:1}
        fi
    fi
    word+=$c current+=$c
done
# After a blank the word being completed is an empty one.
words+=("$word")
[[ $quote ]] && start=$opened
text=${current:start}

COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMPREPLY=()
_tintcast tintcast "$text" "${words[COMP_CWORD - 1]:-}"

# readline replaces `text` by the reply, and closes a quote left open
# unless the reply ends with that character. A reply that begins with it
# replaces the quote typed before `text` as well, so as not to double it.
for reply in "${COMPREPLY[@]}"; do
    from=$start close=$quote
    [[ $quote && $reply == "$quote"* && $from -gt 0 && ${current:from-1:1} == "$quote" ]] && ((from--))
    [[ $quote && $reply == *"$quote" ]] && close=''
    printf '%s\n' "${current:0:from}$reply$close"
done
