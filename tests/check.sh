# The checks the test scripts share: each prints ok or FAIL and counts the failures.
failures=0

check() { # name, expected, actual
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
