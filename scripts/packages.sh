# Sourced by the scripts: installs Debian packages that are missing.
# Usage: ensure_packages [--no-install-recommends] NAME...   (NAME:i386 adds the i386 architecture first)

ensure_packages() {
    local missing=() package options=()
    if [[ ${1:-} == --no-install-recommends ]]; then
        options+=("$1")
        shift
    fi
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo_cmd[@]}" dpkg --add-architecture i386
    fi
    echo "Installing ${missing[*]} ..." >&2
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}

# Makes a locale such as de_DE.UTF-8 available when it is missing (the locales package brings
# its sources), and lists it in /etc/locale.gen: locale-gen rebuilds every locale from that list
# alone, so one made and not listed would be gone after the next locale-gen.
# Usage: ensure_locale LANGUAGE_TERRITORY.CHARSET
ensure_locale() {
    local name=$1
    local language=${name%%.*} charset=${name#*.}
    # locale -a lists de_DE.UTF-8 as de_DE.utf8.
    local lower=${charset,,}
    local listed="$language.${lower//-/}"
    local entry="$name $charset"
    if locale -a 2>/dev/null | grep -qxF "$listed" && grep -qxF "$entry" /etc/locale.gen 2>/dev/null; then
        return 0
    fi
    ensure_packages locales || return 1

    local sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    if ! grep -qxF "$entry" /etc/locale.gen 2>/dev/null; then
        # The locales package lists every locale commented out; a locale not there is added.
        "${sudo_cmd[@]}" sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen 2>/dev/null
        grep -qxF "$entry" /etc/locale.gen 2>/dev/null ||
            echo "$entry" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    locale -a 2>/dev/null | grep -qxF "$listed" && return 0
    echo "Generating the locale $name ..." >&2
    # localedef's exit status also counts warnings: what locale -a lists afterwards decides.
    "${sudo_cmd[@]}" localedef -i "$language" -f "$charset" "$name"
    locale -a | grep -qxF "$listed"
}

# Whether this machine can run 32-bit Windows programs under Wine. Some virtual machines refuse
# 32-bit code altogether; there the same sources are run as a 64-bit build.
wine_runs_32bit() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}
