# fish completion for tintcast
#
# Completes the flags and options, the catalogue names after --name, the
# alternate forms of the name on the line after --form, and generations after
# --random. Names and forms come from the tintcast being completed, so the
# completion always matches the catalogue compiled into that binary.

# The tintcast being completed: the first word of the line, so one started by
# a path that is not on PATH completes from itself. Any other first word (a
# wrapper function, say) is never run: tintcast from PATH is asked instead.
function __tintcast_command
    set -l cmd (string replace -r -- '^~(?=/)' $HOME (commandline -opc)[1])
    string match -q -r -- '(^|/)tintcast$' "$cmd"; or set cmd tintcast
    echo $cmd
end

# Reads the words before the cursor the way tintcast's parser does, and
# prints what it finds, one record a line: "seen ID" for each option given,
# "name VALUE" for a --name value, "pending ID" when the last word is an
# option still waiting for its value, and "ended" after "--", -h or -V, after
# which the program reads nothing. An option takes the rest of its argument,
# or else the next argument unless that one looks like an option.
function __tintcast_scan
    set -l words (commandline -opc)[2..-1]
    set -l i 1
    while test $i -le (count $words)
        set -l word $words[$i]
        set -l opt
        set -l value
        set -l has_value 0
        switch $word
            case -- --
                echo ended
                return
            case --help '--help=*' --version '--version=*'
                echo ended
                return
            case '--name=*' '--form=*' '--random=*'
                set opt (string match -r -- '^--([^=]*)' $word)[2]
                set value (string replace -r -- '^--[^=]*=+' '' $word)
                set has_value 1
            case --name --form --random
                set opt (string sub -s 3 -- $word)
            case '--*'
                echo seen (string match -r -- '^--([^=]*)' $word)[2]
            case '-?*'
                for letter in (string split '' -- (string sub -s 2 -- $word))
                    switch $letter
                        case l
                            echo seen list
                        case s
                            echo seen shiny
                        case b
                            echo seen big
                        case h V
                            echo ended
                            return
                        case n
                            set opt name
                        case f
                            set opt form
                        case r
                            set opt random
                    end
                    if test -n "$opt"
                        # The rest of the word after the letter, "=" dropped from its start.
                        set value (string replace -r -- '^-[^nfr]*[nfr]=*' '' $word)
                        test -n "$value"; and set has_value 1
                        break
                    end
                end
        end
        if test -n "$opt"
            echo seen $opt
            if test $has_value = 0
                if test $i -lt (count $words); and not string match -q -- '-?*' $words[(math $i + 1)]
                    set i (math $i + 1)
                    set value $words[$i]
                else
                    echo pending $opt
                end
            end
            test $opt = name; and echo name $value
        end
        set i (math $i + 1)
    end
end

# Whether option ID is worth offering: the parser refuses a repeated option,
# and nothing after -h, -V or "--" is read. An option whose value is being
# typed is still offered, or fish would not complete that value.
function __tintcast_offer --argument-names id
    set -l scan (__tintcast_scan)
    contains -- ended $scan; and return 1
    contains -- "pending $id" $scan; and return 0
    not contains -- "seen $id" $scan
end

# Every catalogue name, with its national number, which is its place in the
# listing. The listing ends with a footer that starts with a line of hyphens.
# One awk over the listing: a fish loop spends a builtin or two on each of the
# 905 lines, which made every Tab after --name take a good part of a second.
function __tintcast_names
    set -l cmd (__tintcast_command)
    command $cmd --list 2>/dev/null |
        awk '$0 == "-------------------" { exit } { printf "%s\t#%d\n", $0, NR }'
end

# The alternate forms of the name on the line. Asking for the empty form
# makes tintcast refuse it and list the forms there are, one "- {form}" line
# each after the heading.
function __tintcast_forms
    set -l name (string replace -r -f -- '^name ' '' (__tintcast_scan))[-1]
    test -n "$name"; or return
    set -l listing 0
    set -l cmd (__tintcast_command)
    command $cmd --name=$name --form= 2>/dev/null | while read -l line
        if test $listing = 1
            string replace -r -f -- '^- (.*)' "\$1\tform of $name" $line
        else if test "$line" = "Available alternate forms are"
            set listing 1
        end
    end
end

# The keys of the generation table of this tintcast and their labels, in
# table order. The build writes the block below from the table it compiles in.
# begin generations
set -g __tintcast_generation_keys 1 2 3 4 5 6 7 8
set -g __tintcast_generation_labels 'Kanto' 'Johto' 'Hoenn' 'Sinnoh' 'Unova' 'Kalos' 'Alola' 'Galar'
# end generations

# The generations that can follow what is typed: a key of the table, the next
# one of a list ("1,3," then every key), or the end of a range ("3-" then 3
# and the keys after it; a range cannot run backwards).
function __tintcast_generations
    set -l typed (commandline -ct)
    # fish matches against the value alone, so drop an option written with it.
    set typed (string replace -r -- '^--random=|^-[^-]*r' '' $typed)
    # Keys are letters, digits and "_", so they can stand in a pattern as they are.
    set -l keys (string join '|' $__tintcast_generation_keys)
    set -l head
    set -l low 1
    if string match -q -- '*,*' $typed
        set head (string replace -r -- '[^,]*$' '' $typed)
        string match -qr -- "^(($keys),)+\$" $head; or return
    else if string match -q -- '*-*' $typed
        string match -qr -- "^($keys)-[^-]*\$" $typed; or return
        set head (string replace -r -- '-.*' '-' $typed)
        set low (contains -i -- (string replace -r -- '-.*' '' $typed) $__tintcast_generation_keys)
    end
    for g in (seq $low (count $__tintcast_generation_keys))
        set -l key $__tintcast_generation_keys[$g]
        set -l label $__tintcast_generation_labels[$g]
        test -n "$label"; and set label ", $label"
        printf '%s%s\t%s\n' "$head" $key "generation $key$label"
    end
end

complete -c tintcast -f
complete -c tintcast -n '__tintcast_offer list' -s l -l list -d 'Print list of all pokemon'
complete -c tintcast -n '__tintcast_offer name' -s n -l name -x -a '(__tintcast_names)' -d 'Select pokemon by name'
complete -c tintcast -n '__tintcast_offer form' -s f -l form -x -a '(__tintcast_forms)' -d 'Show an alternate form of a pokemon'
complete -c tintcast -n '__tintcast_offer no-title' -l no-title -d 'Do not display pokemon name'
complete -c tintcast -n '__tintcast_offer shiny' -s s -l shiny -d 'Show the shiny version of the pokemon instead'
complete -c tintcast -n '__tintcast_offer big' -s b -l big -d 'Show a larger version of the sprite'
complete -c tintcast -n '__tintcast_offer random' -s r -l random -x -a '(__tintcast_generations)' -d 'Show a random pokemon of generations 1 to 8'
complete -c tintcast -n '__tintcast_offer help' -s h -l help -d 'Prints help information'
complete -c tintcast -n '__tintcast_offer version' -s V -l version -d 'Prints version information'
