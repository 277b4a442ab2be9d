# Sourced by complete.zsh in the interactive zsh it starts on a
# pseudo-terminal: loads the completion system with the completions under
# test, and makes compadd print every match it is asked to add, each as the
# whole word it would leave on the line, between two marker lines, after
# which the shell exits.
PS1='' RPS1=''
unsetopt prompt_sp
fpath=("$TC_COMPLETIONS_DIR" $fpath)
# A dump file, when the caller names one, spares every later run the scan of
# fpath.
autoload -Uz compinit
if [[ -n $TC_ZCOMPDUMP ]]; then compinit -u -d "$TC_ZCOMPDUMP"; else compinit -u -D; fi
bindkey '^I' complete-word

_tc_begin() { print -r -- '<<<begin>>>' }
_tc_end() { print -r -- '<<<end>>>'; exit }
compprefuncs=(_tc_begin)
comppostfuncs=(_tc_end)

compadd() {
  local a i=1 prefix=
  local -a hits
  # Calls that only ask for matches add nothing: pass them on unchanged.
  while (( i <= $# )); do
    a=$argv[i]
    case $a in
      (-|--) break ;;
      (-[OAD]*) builtin compadd "$@"; return ;;
      (-P) prefix+=$argv[i+1]; (( i++ )) ;;
      (-P*) prefix+=${a#-P} ;;
      (-[pSsiIWJVXxrRFMEd]) (( i++ )) ;;
    esac
    (( i++ ))
  done
  builtin compadd -A hits "$@"
  for a in $hits; do
    print -r -- "<<<match>>>$IPREFIX$prefix${(Q)a}"
  done
  builtin compadd "$@"
}
