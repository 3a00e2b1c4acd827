# A Windows scheduled task that runs the board's NIGHTLY.BAT every night
# at 03:20 in C:\BBS. In a PowerShell window opened as the board's user:
#   powershell -ExecutionPolicy Bypass -File quorveld-task.ps1
# Start-ScheduledTask -TaskName QUORVELD runs it once now;
# Get-ScheduledTaskInfo -TaskName QUORVELD shows the last result (0: new
# bulletins).
$action  = New-ScheduledTaskAction -Execute 'C:\BBS\NIGHTLY.BAT' -WorkingDirectory 'C:\BBS'
$trigger = New-ScheduledTaskTrigger -Daily -At 3:20am
Register-ScheduledTask -TaskName 'QUORVELD' -Action $action -Trigger $trigger `
  -Description 'QUORVELD: the mail statistics bulletins, after the mail processor'
