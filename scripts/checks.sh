# The checks of a test script, each on a line of its own, and the closing "N passed, M failed".
# Sourced by the scripts; `finish` ends the script with their verdict.

passed=0
failed=0

# check WHAT COMMAND...: runs the command and counts it; its status is the command's.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "PASS  $what"
        passed=$((passed + 1))
    else
        echo "FAIL  $what"
        failed=$((failed + 1))
        return 1
    fi
}

# give_up WHY: what the checks need cannot be had; counted as a failure, and the script ends.
give_up() {
    echo "FAIL  $1"
    failed=$((failed + 1))
    finish
}

finish() {
    echo "$passed passed, $failed failed"
    exit $((failed > 0))
}
