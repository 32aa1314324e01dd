# bash completion for tivorn-cli                                   -*- shell-script -*-
# Switches, the values of --overwrite, --folder-mode and --progress, folders after -o, any
# file after the secret-file switches, .qbox containers (and folders to reach them) elsewhere,
# and "settings NAME VALUE" in the first place. Needs nothing from the bash-completion
# package.

# Adds the files (with a glob: only those matching it, and folders) that begin with $1.
_tivorn_cli_files() {
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if [[ -n $2 ]]; then
        COMPREPLY+=($(compgen -f -X "!$2" -- "$1") $(compgen -d -- "$1"))
    else
        COMPREPLY+=($(compgen -f -- "$1"))
    fi
}

_tivorn_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev="" prefix=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # "--name=value": with "=" in COMP_WORDBREAKS (the default) bash splits it into "--name",
    # "=" and the value; without, the value is the rest of the current word.
    if [[ $cur == "=" && $prev == --* ]]; then
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)) && [[ ${COMP_WORDS[COMP_CWORD - 2]} == --* ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    fi

    # "settings NAME VALUE" takes nothing else.
    if [[ ${COMP_WORDS[1]-} == settings ]] && ((COMP_CWORD > 1)); then
        if ((COMP_CWORD == 2)); then
            COMPREPLY=($(compgen -W "LocationType Path AutoCreateFolder NotCreateDoubleFolder
                AskOverwrite NotAskOverwriteNewDate" -- "$cur"))
        elif ((COMP_CWORD == 3)); then
            case ${COMP_WORDS[2]} in
            LocationType) COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur")) ;;
            Path)
                compopt -o filenames 2>/dev/null
                local IFS=$'\n'
                COMPREPLY=($(compgen -d -- "$cur"))
                ;;
            *) COMPREPLY=($(compgen -W "0 1" -- "$cur")) ;;
            esac
        fi
        return 0
    fi

    case $prev in
    -o | -C)
        compopt -o filenames 2>/dev/null
        local IFS=$'\n'
        COMPREPLY=($(compgen -d -- "$cur"))
        return 0
        ;;
    --password-file | --key-file | --private-key)
        _tivorn_cli_files "$cur"
        return 0
        ;;
    --overwrite) COMPREPLY=($(compgen -P "$prefix" -W "ask all none" -- "$cur")) && return 0 ;;
    --folder-mode) COMPREPLY=($(compgen -P "$prefix" -W "1 2 3" -- "$cur")) && return 0 ;;
    --progress) COMPREPLY=($(compgen -P "$prefix" -W "json" -- "$cur")) && return 0 ;;
    # Patterns match paths inside the container and descriptors are numbers: nothing to offer.
    -i | --include | -x | --exclude | --password-fd | --progress-fd) return 0 ;;
    esac

    # After "--" every word is a container, even one beginning with "-".
    local i ended=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -o | -C | --password-file | --key-file | --private-key | --overwrite | --folder-mode | \
            --progress | -i | --include | -x | --exclude | --password-fd | --progress-fd) ((i++)) ;;
        --)
            ended=1
            break
            ;;
        esac
    done

    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-d -o -C -os -q --quiet -l -t --json -i --include -x --exclude
            -O --stdout -v --verbose --progress=json --progress-fd -h --help --version --info
            --password-file --password-fd --batch --key-file --private-key --overwrite
            --folder-mode --" -- "$cur"))
        return 0
    fi
    ((COMP_CWORD == 1)) && COMPREPLY=($(compgen -W "settings" -- "$cur"))
    _tivorn_cli_files "$cur" '*.[qQ][bB][oO][xX]'
    return 0
} &&
    complete -F _tivorn_cli tivorn-cli
