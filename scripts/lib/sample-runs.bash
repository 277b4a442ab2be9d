# Sourced by the scripts that run tintcast over the sample command lines of
# sample-runs.txt, so that each reads them the same way.

sample_runs_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sample-runs.txt"

# sample_runs [USE | -USE]...: the lines of sample-runs.txt with each USE and
# without each -USE, in the file's order, one a line as STATUS, USES and the
# arguments (\xHH made the byte), separated by tabs.
sample_runs() {
  local status uses rest want word line
  local -a words
  while read -r status uses rest; do
    [[ -n $status && $status != \#* ]] || continue
    for want in "$@"; do
      if [[ $want == -* ]]; then
        [[ ,$uses, != *,${want#-},* ]] || continue 2
      else
        [[ ,$uses, == *,$want,* ]] || continue 2
      fi
    done
    read -r -a words <<<"$rest"
    line="$status"$'\t'"$uses"
    for word in "${words[@]}"; do
      printf -v word '%b' "$word"
      line+=$'\t'"$word"
    done
    printf '%s\n' "$line"
  done <"$sample_runs_file"
}
