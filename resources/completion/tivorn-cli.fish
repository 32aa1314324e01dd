# fish completion for tivorn-cli: switches, the values of --overwrite, --folder-mode and
# --progress, folders after -o, any file after the secret-file switches, .qbox containers (and
# folders to reach them) elsewhere, and "settings NAME VALUE" in the first place.

# The words before the cursor: the program, then "settings" and what follows it.
function __tivorn_cli_settings_at --argument-names position
    set -l words (commandline -opc)
    test (count $words) -eq $position; and test "$words[2]" = settings
end

function __tivorn_cli_setting_is --argument-names name
    __tivorn_cli_settings_at 3; and test (commandline -opc)[3] = $name
end

function __tivorn_cli_not_settings
    set -l words (commandline -opc)
    test (count $words) -lt 2; or test "$words[2]" != settings
end

# Containers, and folders to reach them (fish's own suffix helper offers every file).
function __tivorn_cli_containers
    __fish_complete_path (commandline -ct) | string match -ri '^[^\t]*(?:/|\.qbox)(?:\t.*)?$'
end

complete -c tivorn-cli -f
complete -c tivorn-cli -n 'test (count (commandline -opc)) -eq 1' -a settings -d 'Print or change the settings'
complete -c tivorn-cli -n __tivorn_cli_not_settings -a '(__tivorn_cli_containers)'

complete -c tivorn-cli -n '__tivorn_cli_settings_at 2' -a 'LocationType Path AutoCreateFolder NotCreateDoubleFolder AskOverwrite NotAskOverwriteNewDate'
complete -c tivorn-cli -n '__tivorn_cli_setting_is LocationType' -a '1\t"The folder of Path" 2\t"Asked at each run" 3\t"The container\'s folder" 4\t"The program\'s folder"'
complete -c tivorn-cli -n '__tivorn_cli_setting_is Path' -a '(__fish_complete_directories)'
for name in AutoCreateFolder NotCreateDoubleFolder AskOverwrite NotAskOverwriteNewDate
    complete -c tivorn-cli -n "__tivorn_cli_setting_is $name" -a '0\tOff 1\tOn'
end

complete -c tivorn-cli -n __tivorn_cli_not_settings -s d -d 'Extract (the default)'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s o -x -a '(__fish_complete_directories)' -d 'Extract into this folder'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s C -x -a '(__fish_complete_directories)' -d 'Extract into this folder (as tar says it)'
complete -c tivorn-cli -n __tivorn_cli_not_settings -o os -d 'Ask for the output folder'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s q -l quiet -d 'No progress and no summary line'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s l -d 'List the items'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s t -d 'Test every item, writing nothing'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l json -d 'With -l: the listing as one JSON document'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s i -l include -x -d 'Only the items matching the pattern'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s x -l exclude -x -d 'Leave out the items matching the pattern'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s O -l stdout -d 'Write the contents of the files to standard output'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s v -l verbose -d 'Print each path as it is written'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l progress -x -a json -d 'Progress format'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l progress-fd -x -d 'Write the JSON objects to this descriptor'
complete -c tivorn-cli -n __tivorn_cli_not_settings -s h -l help -d 'Show the help'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l version -d 'Show the version'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l info -d 'Show the key kinds and information of each container'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l password-file -r -F -d 'Read the password from this file'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l password-fd -x -d 'Read the password from this descriptor'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l batch -d 'Never ask'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l key-file -r -F -d 'Unlock with this key file'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l private-key -r -F -d 'A PKCS #8 DER private key, tried as a certificate'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l overwrite -x -a 'ask\t"Ask for each file" all\t"Replace all" none\t"Keep all"' -d 'Existing files'
complete -c tivorn-cli -n __tivorn_cli_not_settings -l folder-mode -x -a '1\t"Directly into the folder" 2\t"Always a subfolder" 3\t"A subfolder unless the container holds a single folder"' -d 'Folder layout'
