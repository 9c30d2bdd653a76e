# Sourced: Ctrl+C pressed on the console of a Windows command under Wine (tmux gives Wine one,
# which the command's console handler is asked through).
#   ctrl_c_at OUT PATTERN CLI ARGS...
# runs `wine CLI ARGS...` with its standard error in OUT.txt, presses Ctrl+C once PATTERN is in
# it (or after 20 s), and leaves the exit status in OUT.rc. PHOTO_LEDGER_* variables are passed on.
ctrl_c_at() {
  local out=$1 pattern=$2 line="wine" arg; shift 2
  for arg in "$@"; do line+=" '$arg'"; done
  local session=pl-ctrl-c-$$
  rm -f "$out.txt" "$out.rc"
  # The program's own variables go with it: the session's shell has the tmux server's environment.
  local env=() pair
  while IFS= read -r pair; do env+=(-e "$pair"); done < <(env | grep '^PHOTO_LEDGER_' || true)
  tmux new-session -d -s "$session" -x 200 -y 50 "${env[@]}" "$line 2>'$out.txt'; echo \$? > '$out.rc'"
  for _ in $(seq 100); do grep -q "$pattern" "$out.txt" 2>/dev/null && break; sleep 0.2; done
  tmux send-keys -t "$session" C-c
  for _ in $(seq 100); do [ -s "$out.rc" ] && break; sleep 0.2; done
  tmux kill-session -t "$session" 2>/dev/null || true
}
