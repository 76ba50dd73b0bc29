# bash completion for vantrel-cli: its commands, the options of each command, the quadrant
# numbers, the export formats, the growth orders and file names (shape files for the shape
# argument, .tds and .tdp files for the outputs, shape and tileset files for an export's or a
# simulation's input, .png for a simulation's picture, .png and .svg for a rendered stage).
# Installed as share/bash-completion/completions/vantrel-cli.

# Completes the current word as a folder or a file name ending in ".$1" (or ".$2" ...).
_vantrel_cli_files() {
    local IFS=$'\n' extension
    COMPREPLY=($(compgen -d -- "$cur"))
    for extension in "$@"; do
        COMPREPLY+=($(compgen -f -X "!*.$extension" -- "$cur"))
    done
    compopt -o filenames 2>/dev/null
}

_vantrel_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} command="" i
    COMPREPLY=()
    # "--seed=FILE" arrives as three words, "--seed", "=" and "FILE", since "=" breaks words.
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            generate | validate | export | simulate | render | sheet | proofread | robustness)
                command=${COMP_WORDS[i]}
                break
                ;;
        esac
    done
    case $prev in
        --quadrant)
            COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur"))
            return
            ;;
        --tileset)
            _vantrel_cli_files tds
            return
            ;;
        --seed | --compare-seed)
            _vantrel_cli_files tdp
            return
            ;;
        --shape)
            _vantrel_cli_files pts
            return
            ;;
        --scaled-from)
            _vantrel_cli_files tds tiles yaml
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "xgrow stxg" -- "$cur"))
            return
            ;;
        --size)
            COMPREPLY=($(compgen -W "256 512 1024 2048 4096" -- "$cur"))
            return
            ;;
        --model)
            COMPREPLY=($(compgen -W "atam ktam" -- "$cur"))
            return
            ;;
        --order)
            COMPREPLY=($(compgen -W "fifo random" -- "$cur"))
            return
            ;;
        --picture)
            _vantrel_cli_files png
            return
            ;;
        --stages | --temperature | --random-seed | --max-tiles | --box | --compare-orders | --picture-size | \
            --threads | --stage | --cell-size | --type | --columns | --block | --scale | --gse | --gmc | --epsilon | \
            --error-rate)
            return
            ;;
        -o | --output)
            if [[ $command == render || $command == sheet ]]; then
                _vantrel_cli_files png svg
            else
                local IFS=$'\n'
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
            fi
            return
            ;;
        --events | --json | --positions)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return
            ;;
    esac
    case $command in
        "") COMPREPLY=($(compgen -W "generate validate export simulate render sheet proofread robustness --help --version" -- "$cur")) ;;
        proofread | robustness)
            if [[ $cur == -* ]]; then
                local options="--block --output -o --seed --check --box --max-tiles --help"
                [[ $command == robustness ]] && options="--gse --gmc --epsilon --error-rate --seed --quadrant --box
                    --max-tiles --json --help"
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            else
                local IFS=$'\n'
                COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.pts" -- "$cur") $(compgen -f -X "!*.tds" -- "$cur"))
                compopt -o filenames 2>/dev/null
            fi
            ;;
        export | simulate | sheet)
            if [[ $cur == -* ]]; then
                local options="--format --output -o --seed --quadrant --size --help"
                [[ $command == sheet ]] && options="--type --columns --quadrant --output -o --help"
                [[ $command == simulate ]] && options="--quadrant --stages --seed --shape --temperature --order
                    --random-seed --max-tiles --box --compare-orders --compare --compare-seed --events --json
                    --positions --picture --picture-size --threads --model --gmc --gse --max-events --max-time
                    --fission --scaled-from --block --scale --help"
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            else
                local IFS=$'\n'
                COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.pts" -- "$cur") $(compgen -f -X "!*.tds" -- "$cur"))
                compopt -o filenames 2>/dev/null
            fi
            ;;
        generate | validate | render)
            if [[ $cur == -* ]]; then
                local options="--quadrant --help"
                [[ $command == generate ]] && options="--quadrant --tileset --seed --help"
                [[ $command == render ]] && options="--stage --quadrant --cell-size --grid --output -o --help"
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            else
                _vantrel_cli_files pts
            fi
            ;;
    esac
}

complete -F _vantrel_cli vantrel-cli
