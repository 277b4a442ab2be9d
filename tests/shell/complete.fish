# Prints, one per line, what the fish completion offers at the end of a
# command line, each as the whole word it would leave on the line.
#
# usage: fish --no-config complete.fish COMPLETIONS_DIR LINE
#
# fish completes a line given to `complete -C` as it would at the prompt.
# The completions are found by fish's own lookup by command name, in the
# directory under test and, for commands that run others (env, sudo), fish's
# own completions, but in no other installed copy.
if test (count $argv) -ne 2
    sed -n 's/^# usage: /usage: /p' (status filename) >&2
    exit 2
end
set fish_complete_path $argv[1] $__fish_data_dir/completions
complete -C $argv[2] | string replace -r -- '\t.*' ''
# string replace fails when it has nothing to change: no candidate is a result too.
true
