# Types a command line and a Tab into an interactive bash, zsh or fish on a
# pseudo-terminal, then Enter, so that the shell's own line editor inserts
# what the completion under test offers and the shell runs the line as it
# then reads it. Returns once the line has run.
#
# usage: zsh -f type-line.zsh bash|zsh|fish COMPLETIONS_DIR LINE
#
# Exit status: 0 when the line ran; 1 when the shell did not run it within
# ten seconds (it waits for more, as after a quote left open); 2 when the
# shell could not be started. TC_ZCOMPDUMP may name a dump file for compinit,
# TINTCAST_FISH the fish to start (default: fish from PATH).
emulate -L zsh
(( # == 3 )) || { sed -n 's/^# usage: /usage: /p' $0 >&2; exit 2 }
zmodload zsh/zpty || exit 2
local shell=$1 dir=$2 line=$3 out='' chunk
local -a setup
export TERM=xterm
case $shell in
  (bash)
    setup=("PS1='' PS2=''" "bind 'set bell-style none'"
           "source /usr/share/bash-completion/bash_completion" "source ${(qq)dir}/tintcast.bash")
    zpty tc bash --norc --noprofile -i || exit 2 ;;
  (zsh)
    setup=("PS1='' PS2='' RPS1=''" "fpath=(${(qq)dir} \$fpath)" "autoload -Uz compinit"
           "compinit -u ${${TC_ZCOMPDUMP:+-d ${(qq)TC_ZCOMPDUMP}}:--D}")
    zpty tc zsh -f -i || exit 2 ;;
  (fish)
    setup=("function fish_prompt; end" "function fish_greeting; end"
           "set fish_complete_path ${(qq)dir} \$__fish_data_dir/completions")
    zpty tc ${(q)${TINTCAST_FISH:-fish}} --no-config -i || exit 2 ;;
  (*) sed -n 's/^# usage: /usage: /p' $0 >&2; exit 2 ;;
esac

# Reads what the shell writes until the text $1 turns up, for at most ten
# seconds. The markers are printed by commands whose typed text differs
# from what they print, so the echo of the typing never matches.
wait_for() {
  local deadline=$(( SECONDS + 10 ))
  while (( SECONDS < deadline )); do
    if zpty -r -t tc chunk; then
      out+=$chunk
      [[ $out == *$1* ]] && return 0
    else
      sleep 0.05
    fi
  done
  return 1
}

local command
for command in $setup "printf '<<<%s>>>\\n' ready"; do zpty -w tc $command; done
wait_for '<<<ready>>>' || { zpty -d tc; exit 2 }
out=''
zpty -w -n tc "$line"$'\t'
zpty -w -n tc $'\r'
zpty -w tc "printf '<<<%s>>>\\n' ran"
wait_for '<<<ran>>>'
local ran=$?
zpty -d tc
exit $ran
