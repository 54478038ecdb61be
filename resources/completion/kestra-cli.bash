# bash completion for kestra-cli: its commands, each command's options and
# the values they take.

# Files (of one extension) through bash-completion's _filedir where it is
# loaded, else through compgen.
_kestra_cli_files()
{
    if declare -F _filedir > /dev/null; then
        _filedir "$@"
    elif [[ $1 == -d ]]; then
        COMPREPLY=($(compgen -d -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

_kestra_cli()
{
    local cur prev words cword
    if declare -F _init_completion > /dev/null; then
        _init_completion || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    local commands="ports find read save load report diff set-comm watch doctor replay params registers"
    local common="--port --address --baud --parity --home --verbose --live-refresh --lang --help"

    case $prev in
        --port)
            local ports=(/dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*)
            COMPREPLY=($(compgen -W "${ports[*]} tcp:// modbus-tcp://" -- "$cur"))
            return ;;
        --baud | --from-baud) COMPREPLY=($(compgen -W "9600 19200 38400" -- "$cur")); return ;;
        --parity | --from-parity) COMPREPLY=($(compgen -W "none odd even" -- "$cur")); return ;;
        --live-refresh) COMPREPLY=($(compgen -W "fast standard" -- "$cur")); return ;;
        --lang) COMPREPLY=($(compgen -W "zh en" -- "$cur")); return ;;
        --home) _kestra_cli_files -d; return ;;
        --record) _kestra_cli_files krec; return ;;
        --picture) _kestra_cli_files png; return ;;
        --objects) _kestra_cli_files csv; return ;;
        --fields)
            COMPREPLY=($(compgen -W "FBB LBB TBB TRN CBB FBM LBM TBM CBM MBB OD ID CFBB CLBB O1FBB O1LBB O2FBB O2LBB O3FBB O3LBB" -- "${cur##*,}"))
            return ;;
        --address | --from-address | --count | --duration | --record-max-size | --record-max-time | --min-beams | \
            --min-gap | --set) return ;;
    esac

    # The command is the first word that is no option nor an option's value.
    local command="" k
    for ((k = 1; k < cword; k++)); do
        case ${words[k]} in
            --port | --address | --baud | --parity | --home | --live-refresh | --lang | --from-address | \
                --from-baud | --from-parity | --fields | --count | --duration | --record | --record-max-size | \
                --record-max-time | --picture | --objects | --min-beams | --min-gap | --set) ((k++)) ;;
            -*) ;;
            *) command=${words[k]}; break ;;
        esac
    done

    local own=""
    case $command in
        ports | read | diff) own="--json" ;;
        find) own="--json --all" ;;
        load) own="--download" ;;
        set-comm) own="--from-address --from-baud --from-parity" ;;
        watch) own="--fields --beams --count --duration --record --record-max-size --record-max-time --follow-adapter --objects --min-beams --min-gap" ;;
        doctor) own="--json --apply" ;;
        replay) own="--fields --beams --count --picture --objects --min-beams --min-gap" ;;
        params) own="--json --set" ;;
        registers) own="--csv --json" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$common $own" -- "$cur"))
    elif [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    elif [[ $command == read ]]; then
        COMPREPLY=($(compgen -W "all system analog discrete comm version diagnostics measurement" -- "$cur"))
    elif [[ $command == report ]]; then
        _kestra_cli_files pdf
    elif [[ $command == replay ]]; then
        _kestra_cli_files krec
    else
        _kestra_cli_files
    fi
}
complete -F _kestra_cli kestra-cli
