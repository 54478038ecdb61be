# PowerShell completion for kestra-cli: its commands, each command's options
# and the values they take. Load it from the profile:
#   . "$env:ProgramFiles\KESTRA\kestra-cli.ps1"   (or where the zip was unpacked)

Register-ArgumentCompleter -Native -CommandName kestra-cli, kestra-cli.exe -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)

    $commands = 'ports', 'find', 'read', 'save', 'load', 'report', 'diff', 'set-comm', 'watch', 'doctor', 'replay', 'params', 'registers'
    $common = '--port', '--address', '--baud', '--parity', '--home', '--verbose', '--live-refresh', '--lang', '--help'
    $own = @{
        'ports'    = @('--json')
        'find'     = @('--json', '--all')
        'read'     = @('--json')
        'diff'     = @('--json')
        'load'     = @('--download')
        'set-comm' = @('--from-address', '--from-baud', '--from-parity')
        'watch'    = @('--fields', '--beams', '--count', '--duration', '--record', '--record-max-size', '--record-max-time', '--follow-adapter', '--objects', '--min-beams', '--min-gap')
        'doctor'   = @('--json', '--apply')
        'replay'   = @('--fields', '--beams', '--count', '--picture', '--objects', '--min-beams', '--min-gap')
        'params'   = @('--json', '--set')
        'registers' = @('--csv', '--json')
    }
    $values = @{
        '--baud' = @('9600', '19200', '38400'); '--from-baud' = @('9600', '19200', '38400')
        '--parity' = @('none', 'odd', 'even'); '--from-parity' = @('none', 'odd', 'even')
        '--live-refresh' = @('fast', 'standard'); '--lang' = @('zh', 'en')
    }

    $words = @($commandAst.CommandElements | Select-Object -Skip 1 | ForEach-Object { $_.ToString() })
    if ($wordToComplete -ne '' -and $words.Count -gt 0) { $words = $words[0..($words.Count - 2)] }
    $previous = if ($words.Count -gt 0) { $words[-1] } else { '' }
    $command = $words | Where-Object { $commands -contains $_ } | Select-Object -First 1

    $candidates = if ($values.ContainsKey($previous)) {
        $values[$previous]
    } elseif ($previous -eq '--port') {
        [System.IO.Ports.SerialPort]::GetPortNames() + @('tcp://', 'modbus-tcp://')
    } elseif ($wordToComplete.StartsWith('-')) {
        $common + $(if ($command) { $own[$command] } else { @() })
    } elseif (-not $command) {
        $commands
    } elseif ($command -eq 'read') {
        'all', 'system', 'analog', 'discrete', 'comm', 'version', 'diagnostics', 'measurement'
    } else {
        @()
    }
    $candidates | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
        [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_)
    }
}
