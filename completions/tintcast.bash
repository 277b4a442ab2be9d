# bash completion for tintcast                             -*- shell-script -*-
#
# Completes the flags and options, the catalogue names after --name, the
# alternate forms of the name on the line after --form, and generations after
# --random. Names and forms come from the tintcast being completed, so the
# completion always matches the catalogue compiled into that binary.
# Needs the bash-completion package (for _init_completion).

# Runs the tintcast being completed, so one started by a path that is not on
# PATH completes from itself. Any other first word (a wrapper, an alias) is
# never run: tintcast from PATH is asked instead. Reads `words` of the caller.
_tintcast_run()
{
    local REPLY _tintcast_open prog
    _tintcast_dequote "${words[0]}"
    prog=$REPLY
    # A "~/" typed on the line has not been expanded yet.
    # shellcheck disable=SC2088
    [[ $prog == "~/"* ]] && prog=$HOME/${prog#"~/"}
    [[ ${prog##*/} == tintcast ]] || prog=tintcast
    "$prog" "$@" 2>/dev/null
}

# Sets REPLY to the text the shell reads from the word $1, its quotes and
# backslashes taken away, and _tintcast_open to the quote left open at its
# end (' or "), if any. Nothing in the word is expanded or run: a "$" or a
# "`" is kept as it is.
_tintcast_dequote()
{
    local word=$1 c quote='' i
    REPLY=''
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $c == "'" ]] && quote='' || REPLY+=$c
        elif [[ $quote ]]; then
            if [[ $c == '"' ]]; then
                quote=''
            elif [[ $c == "\\" && ${word:i+1:1} == [\$\`\"\\] ]]; then
                REPLY+=${word:i+1:1}
                ((i++))
            else
                REPLY+=$c
            fi
        elif [[ $c == [\'\"] ]]; then
            quote=$c
        elif [[ $c == "\\" ]]; then
            REPLY+=${word:i+1:1}
            ((i++))
        else
            REPLY+=$c
        fi
    done
    _tintcast_open=$quote
}

# Sets REPLY to the text $1 written so that the shell reads it back as it is
# inside the quote $2 (' or "), or outside any quote when $2 is empty: a name
# may hold blanks, quotes and anything else the shell would act on. Outside
# quotes every ASCII character but letters, digits and _./,+@%- is escaped
# with a backslash, ":" and "=" too, so that a later Tab still sees one word.
_tintcast_quote()
{
    local text=$1 c i
    if [[ $2 == "'" ]]; then
        REPLY=${text//"'"/"'\\''"}
        return
    fi
    if [[ $2 ]]; then
        [[ $text == *[\\\"\$\`!]* ]] || { REPLY=$text; return; }
    else
        [[ $text == *[!A-Za-z0-9_./,+@%-]* ]] || { REPLY=$text; return; }
    fi
    REPLY=''
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [[ $2 ]]; then
            case $c in
                # History expansion would act on "!" even between double quotes.
                '!') REPLY+='"\!"' ;;
                [\\\"\$\`]) REPLY+=\\$c ;;
                *) REPLY+=$c ;;
            esac
        elif [[ $c == [[:ascii:]] && $c == [!A-Za-z0-9_./,+@%-] ]]; then
            REPLY+=\\$c
        else
            REPLY+=$c
        fi
    done
}

# Like _tintcast_dequote, for a value attached to its option, which the
# parser takes without the "=" characters at its start ("-n=pikachu").
_tintcast_attached()
{
    local value=$1
    while [[ $value == =* ]]; do value=${value#=}; done
    _tintcast_dequote "$value"
}

# Reads words[1..cword-1] the way the program's parser does: an option takes
# the rest of its argument ("=" dropped from its start), or else the next
# argument unless that one looks like an option ("-x"). Sets `name` (the last
# --name value), `seen` (the identifiers given, space-separated), `pending`
# (the option still waiting for its value in the current word) and `ended`
# (set after "--", -h or -V, after which the program reads nothing).
_tintcast_scan()
{
    local i w rest letter opt
    name='' seen=' ' pending='' ended=''
    for ((i = 1; i < cword; i++)); do
        w=${words[i]}
        pending=''
        case $w in
            --)
                ended=1
                return
                ;;
            --help | --help=* | --version | --version=*)
                ended=1
                return
                ;;
            --name=* | --form=* | --random=*)
                opt=${w%%=*}
                opt=${opt#--}
                seen+="$opt "
                if [[ $opt == name ]]; then
                    _tintcast_attached "${w#*=}"
                    name=$REPLY
                fi
                ;;
            --name | --form | --random)
                opt=${w#--}
                seen+="$opt "
                if ((i + 1 < cword)) && [[ ${words[i + 1]} != -?* ]]; then
                    ((i++))
                    if [[ $opt == name ]]; then
                        _tintcast_dequote "${words[i]}"
                        name=$REPLY
                    fi
                else
                    pending=$opt
                fi
                ;;
            --*)
                opt=${w%%=*}
                seen+="${opt#--} "
                ;;
            -?*)
                rest=${w#-}
                while [[ $rest ]]; do
                    letter=${rest:0:1}
                    rest=${rest:1}
                    case $letter in
                        l) seen+='list ' ;;
                        s) seen+='shiny ' ;;
                        b) seen+='big ' ;;
                        h | V)
                            ended=1
                            return
                            ;;
                        n | f | r)
                            case $letter in
                                n) opt=name ;;
                                f) opt=form ;;
                                r) opt=random ;;
                            esac
                            seen+="$opt "
                            if [[ $rest ]]; then
                                _tintcast_attached "$rest"
                            elif ((i + 1 < cword)) && [[ ${words[i + 1]} != -?* ]]; then
                                ((i++))
                                _tintcast_dequote "${words[i]}"
                            else
                                pending=$opt
                                break
                            fi
                            [[ $opt == name ]] && name=$REPLY
                            break
                            ;;
                    esac
                done
                ;;
        esac
    done
}

# Adds to `values` every catalogue name that begins with $1. The listing
# ends with a footer that starts with a line of hyphens.
_tintcast_names()
{
    local line
    while IFS= read -r line; do
        [[ $line == "-------------------" ]] && break
        [[ $line == "$1"* ]] && values+=("$line")
    done < <(_tintcast_run --list)
}

# Adds to `values` the alternate forms of `name` that begin with $1. Asking
# for the empty form makes tintcast refuse it and list the forms there are,
# one "- {form}" line each after the heading.
_tintcast_forms()
{
    [[ $name ]] || return
    local line listing=''
    while IFS= read -r line; do
        if [[ $listing ]]; then
            [[ $line == "- $1"* ]] && values+=("${line#- }")
        elif [[ $line == "Available alternate forms are" ]]; then
            listing=1
        fi
    done < <(_tintcast_run "--name=$name" --form=)
}

# The keys of the generation table of this tintcast, in table order. The
# build writes the block below from the table it compiles in.
# begin generations
_tintcast_generation_keys=(1 2 3 4 5 6 7 8)
# end generations

# Adds to `values` the generations that can follow $1: a key of the table,
# the next one of a list ("1,3," then every key), or the end of a range ("3-"
# then 3 and the keys after it; a range cannot run backwards).
_tintcast_generations()
{
    local typed=$1 head='' low=0 i keys
    local -a all=("${_tintcast_generation_keys[@]}")
    # Keys are letters, digits and "_", so they can stand in a pattern as they are.
    printf -v keys '%s|' "${all[@]}"
    keys=${keys%|}
    if [[ $typed == *,* ]]; then
        head=${typed%,*},
        [[ $head =~ ^(($keys),)+$ ]] || return
    elif [[ $typed == *-* ]]; then
        head=${typed%%-*}-
        [[ $head =~ ^($keys)-$ && ${typed#"$head"} != *-* ]] || return
        while [[ ${all[low]} != "${head%-}" ]]; do ((low++)); done
    fi
    for ((i = low; i < ${#all[@]}; i++)); do
        [[ $head${all[i]} == "$typed"* ]] && values+=("$head${all[i]}")
    done
}

# Adds to COMPREPLY the values of option $1 (name, form or random) that can
# follow the value typed so far, $3, written after the option's own text $2
# in the word being completed ("-sn", "--name=" or nothing). Each reply is
# what replaces the part of the word that readline replaces, `region` (from
# just after a quote left open, else after the last "=" or ":" outside
# quotes), written so that the whole word reads back as that option and
# value: in the quote left open, or escaped.
_tintcast_values()
{
    local -a values=()
    local REPLY _tintcast_open head='' kept quote value
    _tintcast_dequote "$3"
    case $1 in
        name) _tintcast_names "$REPLY" ;;
        form) _tintcast_forms "$REPLY" ;;
        random) _tintcast_generations "$REPLY" ;;
    esac
    [[ $cur == *"$region" ]] && head=${cur:0:${#cur}-${#region}}
    _tintcast_dequote "$head"
    kept=$REPLY quote=$_tintcast_open
    for value in "${values[@]}"; do
        value=$2$value
        [[ $value == "$kept"* ]] || continue
        _tintcast_quote "${value#"$kept"}" "$quote"
        # readline closes the quote left open only if the reply does not end
        # with that character already (an escaped one, say).
        [[ $quote && $REPLY == *"$quote" ]] && REPLY+=$quote
        COMPREPLY+=("$REPLY")
    done
}

_tintcast()
{
    # shellcheck disable=SC2034 # prev is set by _init_completion
    local cur prev words cword
    # Keep "--name=pik" and "co:lon" one word each, as the program reads them.
    _init_completion -n =: || return
    # The part of the word that readline replaces, as bash passes it.
    local region=$2

    local name seen pending ended REPLY
    _tintcast_scan
    [[ $ended ]] && return

    local opt letter groups rest equals
    # The parser takes an attached value without the "=" at its start.
    if [[ $cur =~ ^--(name|form|random)(=+)(.*)$ ]]; then
        _tintcast_values "${BASH_REMATCH[1]}" "--${BASH_REMATCH[1]}${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}"
        return
    fi
    if [[ $cur =~ ^-([lsb]*)([nfr])(.+)$ ]]; then
        groups=${BASH_REMATCH[1]} letter=${BASH_REMATCH[2]} rest=${BASH_REMATCH[3]}
        case $letter in
            n) opt=name ;;
            f) opt=form ;;
            r) opt=random ;;
        esac
        equals=${rest%%[!=]*}
        _tintcast_values $opt "-$groups$letter$equals" "${rest#"$equals"}"
        return
    fi
    if [[ $pending && $cur != -?* ]]; then
        _tintcast_values "$pending" "" "$cur"
        return
    fi

    if [[ -z $cur || $cur == -* ]]; then
        # Each option may be given once; the parser refuses a repeat.
        local id short long
        for id in list:-l no-title: shiny:-s big:-b name:-n form:-f random:-r help:-h version:-V; do
            short=${id#*:} long=--${id%%:*}
            [[ $seen == *" ${id%%:*} "* ]] && continue
            [[ $short && $short == "$cur"* ]] && COMPREPLY+=("$short")
            [[ $long == "$cur"* ]] && COMPREPLY+=("$long")
        done
    fi
} &&
    complete -F _tintcast tintcast

# ex: filetype=sh
